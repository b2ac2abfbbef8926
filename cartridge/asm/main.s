; The Korvix demo cartridge: a title screen, then the mazes one at a time with
; a score panel and the player at the start position. Select or Right shows the
; next level, Left the previous one.

.include "nes.inc"

.import StartStage, StartingLives, StartingScore, StartingPosX, StartingPosY
.import PalettePointer, TitlePalettePointer, LevelPointers
.importzp LevelCount   ; a constant; zero page size lets it be an immediate
.exportzp CurrentLevel
.export LoadLevelPalette, PaletteCall

.assert (LevelCount & (LevelCount - 1)) = 0, error, "the level count must be a power of two"

MAZE_TOP_ROW = 2
MAZE_COLUMNS = 22
MAZE_ROWS    = 27
PANEL_COLUMN = 24

PPUCTRL_ON = %10001000   ; NMI on, sprites from $1000, background from $0000
PPUMASK_ON = %00011110   ; background and sprites, also in the leftmost 8 pixels

.segment "ZEROPAGE"
CurrentLevel: .res 1   ; 0-based; the palette routine reads it
Stage:        .res 1   ; 1-based stage shown in the panel
FrameCount:   .res 1
Buttons:      .res 1
Pressed:      .res 1
Pointer:      .res 2
Row:          .res 1
Column:       .res 1
RunLeft:      .res 1
RunTile:      .res 1
Digits:       .res 3

.segment "OAMBUF"
Oam: .res 256

.segment "CODE"
font_charmap

Reset:
  sei
  cld
  ldx #$40
  stx APUFRAME
  ldx #$FF
  txs
  inx
  stx PPUCTRL
  stx PPUMASK
  stx DMCFREQ
  bit PPUSTATUS
@vblank1:
  bit PPUSTATUS
  bpl @vblank1
  txa
@clear:
  sta $00, x
  sta $0100, x
  sta $0300, x
  sta $0400, x
  sta $0500, x
  sta $0600, x
  sta $0700, x
  inx
  bne @clear
  jsr HideSprites
@vblank2:
  bit PPUSTATUS
  bpl @vblank2
  lda #PPUCTRL_ON
  sta PPUCTRL

  jsr ShowTitle
  lda StartStage
  sta Stage
ShowLevel:
  lda Stage
  sec
  sbc #1
  and #LevelCount - 1
  sta CurrentLevel
  jsr RenderingOff
  jsr ClearScreen
  jsr DrawMaze
  jsr DrawAttributes
  jsr DrawPanel
; The editor rewrites this call to reach its per-level palette routine.
PaletteCall:
  jsr LoadLevelPalette
  jsr PlacePlayer
  jsr RenderingOn
GameLoop:
  jsr WaitFrame
  jsr ReadPad
  lda Pressed
  and #BUTTON_SELECT | BUTTON_RIGHT
  beq @notNext
  inc Stage
  jmp ShowLevel
@notNext:
  lda Pressed
  and #BUTTON_LEFT
  beq GameLoop
  dec Stage
  jmp ShowLevel

; --- title screen -----------------------------------------------------------

ShowTitle:
  jsr RenderingOff
  jsr ClearScreen
  lda TitlePalettePointer
  sta Pointer
  lda TitlePalettePointer + 1
  sta Pointer + 1
  jsr LoadPalette
  lda #<TitleTexts
  sta Pointer
  lda #>TitleTexts
  sta Pointer + 1
  jsr DrawTexts
  jsr TitleAttributes
  jsr RenderingOn
@wait:
  jsr WaitFrame
  jsr ReadPad
  lda Pressed
  and #BUTTON_START
  beq @wait
  rts

; The lower half of the title screen uses sub-palette 1.
TitleAttributes:
  bit PPUSTATUS
  lda #$23
  sta PPUADDR
  lda #$E0
  sta PPUADDR
  lda #%01010101
  ldx #32
@fill:
  sta PPUDATA
  dex
  bne @fill
  rts

; --- palettes ---------------------------------------------------------------

; Loads the 32-byte palette behind PalettePointer.
LoadLevelPalette:
  lda PalettePointer
  sta Pointer
  lda PalettePointer + 1
  sta Pointer + 1
; Loads 32 bytes at Pointer into palette memory. The sprite half goes first:
; its first entry is the same cell as the backdrop, which the background
; half then sets.
LoadPalette:
  bit PPUSTATUS
  lda #$3F
  sta PPUADDR
  lda #$10
  sta PPUADDR
  ldy #16
@sprites:
  lda (Pointer), y
  sta PPUDATA
  iny
  cpy #32
  bne @sprites
  lda #$3F
  sta PPUADDR
  lda #$00
  sta PPUADDR
  tay
@background:
  lda (Pointer), y
  sta PPUDATA
  iny
  cpy #16
  bne @background
  rts

; --- the maze ---------------------------------------------------------------

; Unpacks the current level's maze straight into the name table: one byte per
; run of up to four equal tiles, bits 7..6 the run length minus 1.
DrawMaze:
  lda CurrentLevel
  asl a
  tay
  lda LevelPointers, y
  sta Pointer
  lda LevelPointers + 1, y
  sta Pointer + 1
  lda #0
  sta Row
  sta Column
  jsr SetRowAddress
  ldy #0
@nextByte:
  lda (Pointer), y
  inc Pointer
  bne @noCarry
  inc Pointer + 1
@noCarry:
  tax
  and #$3F
  sta RunTile
  txa
  rol a
  rol a
  rol a
  and #$03
  sta RunLeft
@cell:
  lda RunTile
  sta PPUDATA
  inc Column
  lda Column
  cmp #MAZE_COLUMNS
  bne @sameRow
  lda #0
  sta Column
  inc Row
  lda Row
  cmp #MAZE_ROWS
  beq @done
  jsr SetRowAddress
@sameRow:
  dec RunLeft
  bpl @cell
  jmp @nextByte
@done:
  rts

; PPU address of column 0 of maze row Row.
SetRowAddress:
  bit PPUSTATUS
  lda Row
  clc
  adc #MAZE_TOP_ROW
  pha
  lsr a
  lsr a
  lsr a
  ora #$20
  sta PPUADDR
  pla
  and #$07
  asl a
  asl a
  asl a
  asl a
  asl a
  sta PPUADDR
  rts

; Sub-palette 0 for the maze, 1 for the score panel at the right.
DrawAttributes:
  bit PPUSTATUS
  lda #$23
  sta PPUADDR
  lda #$C0
  sta PPUADDR
  ldx #0
@next:
  txa
  and #$07
  cmp #PANEL_COLUMN / 4
  lda #0
  bcc @store
  lda #%01010101
@store:
  sta PPUDATA
  inx
  cpx #64
  bne @next
  rts

; --- the score panel --------------------------------------------------------

DrawPanel:
  lda #<PanelTexts
  sta Pointer
  lda #>PanelTexts
  sta Pointer + 1
  jsr DrawTexts
  ldx #4
  jsr SetPanelRow
  ldy #0
@score:
  lda StartingScore, y
  clc
  adc #DIGIT_ZERO
  sta PPUDATA
  iny
  cpy #6
  bne @score
  ldx #8
  jsr SetPanelRow
  lda StartingLives
  jsr PrintNumber
  ldx #12
  jsr SetPanelRow
  lda Stage
  jmp PrintNumber

; PPU address of the panel column in name table row X.
SetPanelRow:
  bit PPUSTATUS
  txa
  lsr a
  lsr a
  lsr a
  ora #$20
  sta PPUADDR
  txa
  and #$07
  asl a
  asl a
  asl a
  asl a
  asl a
  ora #PANEL_COLUMN
  sta PPUADDR
  rts

; Prints A as three decimal digits, leading zeros as blanks.
PrintNumber:
  ldx #0
@hundreds:
  cmp #100
  bcc @tensStart
  sbc #100
  inx
  bne @hundreds
@tensStart:
  stx Digits
  ldx #0
@tens:
  cmp #10
  bcc @ones
  sbc #10
  inx
  bne @tens
@ones:
  stx Digits + 1
  sta Digits + 2
  ldx #0
@print:
  lda Digits, x
  bne @digits
  cpx #2
  beq @digits
  lda #' '
  sta PPUDATA
  inx
  bne @print
@digits:
  lda Digits, x
  clc
  adc #DIGIT_ZERO
  sta PPUDATA
  inx
  cpx #3
  bne @digits
  rts

; --- text -------------------------------------------------------------------

; Draws a list of texts at Pointer: PPU address high and low byte, the
; characters, 0; the list ends with $FF.
DrawTexts:
  ldy #0
@text:
  lda (Pointer), y
  cmp #$FF
  beq @done
  bit PPUSTATUS
  sta PPUADDR
  iny
  lda (Pointer), y
  sta PPUADDR
  iny
@char:
  lda (Pointer), y
  beq @endText
  sta PPUDATA
  iny
  bne @char
@endText:
  iny
  bne @text
@done:
  rts

.macro text row, column, string
  .byte >($2000 + (row) * 32 + (column)), <($2000 + (row) * 32 + (column))
  .byte string, 0
.endmacro

TitleTexts:
  text 8, 13, "KORVIX"
  text 10, 9, "DEMO CARTRIDGE"
  text 18, 11, "PUSH START"
  text 24, 6, "SELECT/RIGHT: NEXT MAZE"
  text 25, 6, "LEFT: PREVIOUS MAZE"
  .byte $FF

PanelTexts:
  text 3, PANEL_COLUMN, "SCORE"
  text 7, PANEL_COLUMN, "LIVES"
  text 11, PANEL_COLUMN, "STAGE"
  .byte $FF

; --- the player -------------------------------------------------------------

; Four sprites make the 16 x 16 player. The console draws a sprite one line
; below its stored Y, so the stored Y is one less than the screen line.
PlacePlayer:
  jsr HideSprites
  lda StartingPosY
  sec
  sbc #1
  sta Oam + 0
  sta Oam + 4
  clc
  adc #8
  sta Oam + 8
  sta Oam + 12
  ldx #0
  ldy #0
@tiles:
  txa
  sta Oam + 1, y
  lda #0
  sta Oam + 2, y
  lda StartingPosX
  cpx #1
  beq @right
  cpx #3
  bne @left
@right:
  clc
  adc #8
@left:
  sta Oam + 3, y
  iny
  iny
  iny
  iny
  inx
  cpx #4
  bne @tiles
  rts

HideSprites:
  lda #$FF
  ldx #0
@hide:
  sta Oam, x
  inx
  bne @hide
  rts

; --- screen and frames ------------------------------------------------------

ClearScreen:
  bit PPUSTATUS
  lda #$20
  sta PPUADDR
  lda #$00
  sta PPUADDR
  ldy #4
  ldx #0
@clear:
  sta PPUDATA
  inx
  bne @clear
  dey
  bne @clear
  rts

RenderingOff:
  jsr WaitFrame
  lda #0
  sta PPUMASK
  rts

RenderingOn:
  jsr WaitFrame
  bit PPUSTATUS
  lda #0
  sta PPUADDR
  sta PPUADDR
  sta PPUSCROLL
  sta PPUSCROLL
  lda #PPUCTRL_ON
  sta PPUCTRL
  lda #PPUMASK_ON
  sta PPUMASK
  rts

WaitFrame:
  lda FrameCount
@wait:
  cmp FrameCount
  beq @wait
  rts

; Reads the first controller; Pressed holds the buttons that went down since
; the last read.
ReadPad:
  lda Buttons
  pha
  lda #1
  sta JOY1
  lda #0
  sta JOY1
  ldx #8
@bit:
  lda JOY1
  lsr a
  rol Buttons
  dex
  bne @bit
  pla
  eor #$FF
  and Buttons
  sta Pressed
  rts

Nmi:
  pha
  lda #0
  sta OAMADDR
  lda #>Oam
  sta OAMDMA
  inc FrameCount
  pla
Irq:
  rti

.segment "VECTORS"
  .word Nmi, Reset, Irq
