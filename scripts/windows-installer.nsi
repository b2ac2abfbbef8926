; The Windows installer of Korvix, made by scripts/windows.sh beside the zip:
; makensis -DVERSION=0.1 -DSTAGE=<unpacked zip folder> -DOUTFILE=<setup.exe> windows-installer.nsi
; It installs the zip's content without portable.txt, so that the installed editor keeps
; its settings in %APPDATA%\Korvix and its backups in %LOCALAPPDATA%\Korvix.
Unicode true
Name "Korvix ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Korvix"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Korvix"
  SetOutPath "$INSTDIR"
  File /r /x portable.txt "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Korvix"
  CreateShortcut "$SMPROGRAMS\Korvix\Korvix.lnk" "$INSTDIR\korvix.exe"
  CreateShortcut "$SMPROGRAMS\Korvix\Uninstall Korvix.lnk" "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvix" "DisplayName" "Korvix ${VERSION}"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvix" "UninstallString" "$\"$INSTDIR\Uninstall.exe$\""
SectionEnd

Section "Uninstall"
  RMDir /r "$SMPROGRAMS\Korvix"
  RMDir /r "$INSTDIR"
  DeleteRegKey HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvix"
SectionEnd
