; Everything the editor edits lives here: the signature, the starting values,
; the palettes, the level pointer table and the packed mazes (first PRG bank),
; and the tile graphics (CHR).

.include "nes.inc"

.export Signature, StartStage, StartingLives, StartingScore
.export StartingPosX, StartingPosY, PalettePointer, TitlePalettePointer
.export LevelPointers, LevelPalette, TitlePalette
.exportzp LevelCount

.segment "HEADER"
  .byte "NES", $1A
  .byte 2            ; 16 KB PRG banks
  .byte 1            ; 8 KB CHR banks
  .byte $00, $00     ; mapper 0 (NROM), horizontal mirroring
  .res 8, 0

.segment "SIGNATURE"
; Four bytes that tell the editor this is the demo cartridge.
Signature:
  .byte "KRVX"

.segment "SETTINGS"
StartStage:     .byte 1
StartingLives:  .byte 3
StartingScore:  .byte 0, 0, 1, 2, 5, 0   ; one decimal digit per byte, most significant first
; Top-left corner of the player on screen; the maze starts 16 lines down.
StartingPosX:   .byte 84
StartingPosY:   .byte 172
PalettePointer:      .word LevelPalette
TitlePalettePointer: .word TitlePalette

.segment "PALETTES"
; Shared palette of the game screen. Sub-palette 0 is the stock maze colours,
; 1 the score panel, 4 the player.
LevelPalette:
  .byte $0F, $12, $22, $30
  .byte $0F, $00, $10, $30
  .byte $0F, $06, $16, $26
  .byte $0F, $09, $19, $29
  .byte $0F, $28, $16, $30
  .byte $0F, $14, $24, $34
  .byte $0F, $1A, $2A, $3A
  .byte $0F, $02, $12, $22

TitlePalette:
  .byte $01, $11, $21, $28
  .byte $01, $16, $26, $30
  .byte $01, $19, $29, $39
  .byte $01, $04, $14, $24
  .byte $01, $28, $16, $30
  .byte $01, $00, $10, $20
  .byte $01, $0A, $1A, $2A
  .byte $01, $07, $17, $27

; LevelPointers, LevelCount and the packed mazes, made from art/mazes.txt.
.include "mazes.inc"

.segment "CHARS"
  .incbin "demo.chr"
