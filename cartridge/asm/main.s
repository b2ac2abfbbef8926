; The Korvix demo cartridge: a title screen where Select or Right chooses the
; next stage and Left the previous one, then a small maze game. The player runs
; the maze with the D-pad and eats every pellet; a cleared level is followed by
; the next one, the last by the first. Select during play skips to the next
; level. The player's moves are in player.s.

.include "nes.inc"
.include "game.inc"

.import StartStage, StartingLives, StartingScore, StartingPosX, StartingPosY
.import PalettePointer, TitlePalettePointer, LevelPointers
.import MovePlayer, EatPellet, ShowPlayer
.importzp LevelCount   ; a constant; zero page size lets it be an immediate
.export LoadLevelPalette, PaletteCall

.assert (LevelCount & (LevelCount - 1)) = 0, error, "the level count must be a power of two"

PPUCTRL_ON = %10001000   ; NMI on, sprites from $1000, background from $0000
PPUMASK_ON = %00011110   ; background and sprites, also in the leftmost 8 pixels
CLEAR_PAUSE = 90         ; frames between the last pellet and the next level

; The game state, where tests and users can watch it (docs/data-files.md).
.segment "GAMESTATE": zeropage
GameState:     .res 1
PlayerX:       .res 1
PlayerY:       .res 1
Direction:     .res 1
PelletsLeft:   .res 2
CurrentLevel:  .res 1
Stage:         .res 1
Score:         .res 6
LevelsCleared: .res 1
Timer:         .res 1

.assert GameState = $00 && PlayerX = $01 && PlayerY = $02 && Direction = $03, lderror, "game state moved"
.assert PelletsLeft = $04 && CurrentLevel = $06 && Stage = $07 && Score = $08, lderror, "game state moved"
.assert LevelsCleared = $0E && Timer = $0F, lderror, "game state moved"

.segment "ZEROPAGE"
FrameCount:   .res 1
Buttons:      .res 1
Pressed:      .res 1
Pointer:      .res 2
Row:          .res 1
RunLeft:      .res 1
RunTile:      .res 1
Digits:       .res 3
VramLength:   .res 1
Target:       .res 2
Entry:        .res 1

.segment "OAMBUF"
Oam: .res 256

.segment "MAZECELLS"
Cells: .res MAZE_COLUMNS * MAZE_ROWS
.assert Cells = $0300, lderror, "the maze cells moved"

.segment "BSS"
VramQueue: .res VRAM_QUEUE_SIZE

.segment "CODE"
font_charmap

RowStartLo:
  .repeat MAZE_ROWS, r
    .byte <(Cells + r * MAZE_COLUMNS)
  .endrepeat
RowStartHi:
  .repeat MAZE_ROWS, r
    .byte >(Cells + r * MAZE_COLUMNS)
  .endrepeat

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

  ; The title screen chooses the stage; the game starts from the starting score.
  lda StartStage
  sta Stage
  jsr ShowTitle
  ldx #5
@score:
  lda StartingScore, x
  sta Score, x
  dex
  bpl @score
  lda #0
  sta LevelsCleared
ShowLevel:
  lda Stage
  sec
  sbc #1
  and #LevelCount - 1
  sta CurrentLevel
  jsr RenderingOff
  jsr ClearScreen
  jsr UnpackMaze
  jsr DrawMaze
  jsr DrawAttributes
  jsr DrawPanel
; The editor rewrites this call to reach its per-level palette routine.
PaletteCall:
  jsr LoadLevelPalette
  jsr PlacePlayer
  jsr RenderingOn
  lda #STATE_PLAYING
  sta GameState
GameLoop:
  lda PelletsLeft
  ora PelletsLeft + 1
  beq LevelCleared
  jsr WaitFrame
  jsr ReadPad
  lda Pressed
  and #BUTTON_SELECT
  bne NextLevel
  jsr MovePlayer
  jsr EatPellet
  jsr ShowPlayer
  jmp GameLoop

LevelCleared:
  lda #STATE_CLEARED
  sta GameState
  inc LevelsCleared
  lda #<ClearedText
  ldx #>ClearedText
  jsr QueueText
  lda #CLEAR_PAUSE
  sta Timer
@pause:
  jsr WaitFrame
  dec Timer
  bne @pause
NextLevel:
  inc Stage
  jmp ShowLevel

; --- title screen -----------------------------------------------------------

ShowTitle:
  lda #STATE_TITLE
  sta GameState
  jsr RenderingOff
  jsr ClearScreen
  jsr HideSprites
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
  jsr TitleStage
  jsr RenderingOn
@wait:
  jsr WaitFrame
  jsr ReadPad
  lda Pressed
  and #BUTTON_SELECT | BUTTON_RIGHT
  beq @notNext
  inc Stage
  jsr TitleStage
@notNext:
  lda Pressed
  and #BUTTON_LEFT
  beq @notPrevious
  dec Stage
  jsr TitleStage
@notPrevious:
  lda Pressed
  and #BUTTON_START
  beq @wait
  rts

TITLE_STAGE_ROW = 14
TITLE_STAGE_COLUMN = 17

; Queues the chosen stage's number for the title screen.
TitleStage:
  lda Stage
  jsr NumberDigits
  ldx VramLength
  lda #>($2000 + TITLE_STAGE_ROW * 32 + TITLE_STAGE_COLUMN)
  sta VramQueue, x
  lda #<($2000 + TITLE_STAGE_ROW * 32 + TITLE_STAGE_COLUMN)
  sta VramQueue + 1, x
  lda #3
  sta VramQueue + 2, x
  ldy #0
@digit:
  lda Digits, y
  sta VramQueue + 3, x
  inx
  iny
  cpy #3
  bne @digit
  inx
  inx
  inx
  stx VramLength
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

; Unpacks the current level's maze into Cells: one byte per run of up to four
; equal tiles, bits 7..6 the run length minus 1. The stream ends with the run
; that reaches the last cell; cells of that run beyond it are dropped.
UnpackMaze:
  lda CurrentLevel
  asl a
  tay
  lda LevelPointers, y
  sta Pointer
  lda LevelPointers + 1, y
  sta Pointer + 1
  lda #<Cells
  sta Target
  lda #>Cells
  sta Target + 1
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
  sta (Target), y
  inc Target
  bne @counted
  inc Target + 1
@counted:
  lda Target
  cmp #<(Cells + MAZE_COLUMNS * MAZE_ROWS)
  bne @more
  lda Target + 1
  cmp #>(Cells + MAZE_COLUMNS * MAZE_ROWS)
  beq @done
@more:
  dec RunLeft
  bpl @cell
  jmp @nextByte
@done:
  rts

; Copies Cells into the name table and counts the pellets and power pellets
; the level starts with.
DrawMaze:
  lda #0
  sta Row
  sta PelletsLeft
  sta PelletsLeft + 1
@row:
  jsr SetRowAddress
  ldx Row
  lda RowStartLo, x
  sta Pointer
  lda RowStartHi, x
  sta Pointer + 1
  ldy #0
@cell:
  lda (Pointer), y
  sta PPUDATA
  tax
  lda TileClasses, x
  cmp #CLASS_PELLET
  beq @pellet
  cmp #CLASS_POWER
  bne @next
@pellet:
  inc PelletsLeft
  bne @next
  inc PelletsLeft + 1
@next:
  iny
  cpy #MAZE_COLUMNS
  bne @cell
  inc Row
  lda Row
  cmp #MAZE_ROWS
  bne @row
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

SCORE_ROW = 4

DrawPanel:
  lda #<PanelTexts
  sta Pointer
  lda #>PanelTexts
  sta Pointer + 1
  jsr DrawTexts
  ldx #SCORE_ROW
  jsr SetPanelRow
  ldy #0
@score:
  lda Score, y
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

; Queues the six score digits for the panel.
QueueScore:
  ldx VramLength
  lda #>($2000 + SCORE_ROW * 32 + PANEL_COLUMN)
  sta VramQueue, x
  lda #<($2000 + SCORE_ROW * 32 + PANEL_COLUMN)
  sta VramQueue + 1, x
  lda #6
  sta VramQueue + 2, x
  ldy #0
@digit:
  lda Score, y
  clc
  adc #DIGIT_ZERO
  sta VramQueue + 3, x
  inx
  iny
  cpy #6
  bne @digit
  inx
  inx
  inx
  stx VramLength
  rts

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
  jsr NumberDigits
  ldx #0
@print:
  lda Digits, x
  sta PPUDATA
  inx
  cpx #3
  bne @print
  rts

; Digits gets the tiles of A as three decimal digits, leading zeros blank.
NumberDigits:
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
@tile:
  lda Digits, x
  clc
  adc #DIGIT_ZERO
  sta Digits, x
  inx
  cpx #3
  bne @tile
  ldx #0
@blank:
  lda Digits, x
  cmp #DIGIT_ZERO
  bne @done
  lda #' '
  sta Digits, x
  inx
  cpx #2
  bne @blank
@done:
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

; Queues one text of the DrawTexts form, at A (low) and X (high), for the
; next vertical blank.
QueueText:
  sta Pointer
  stx Pointer + 1
  ldx VramLength
  stx Entry
  ldy #0
  lda (Pointer), y
  sta VramQueue, x
  iny
  lda (Pointer), y
  sta VramQueue + 1, x
  inx
  inx
  inx
@char:
  iny
  lda (Pointer), y
  beq @end
  sta VramQueue, x
  inx
  bne @char
@end:
  stx VramLength
  dey
  dey
  tya
  ldx Entry
  sta VramQueue + 2, x
  rts

.macro text row, column, string
  .byte >($2000 + (row) * 32 + (column)), <($2000 + (row) * 32 + (column))
  .byte string, 0
.endmacro

TitleTexts:
  text 8, 13, "KORVIX"
  text 10, 9, "DEMO CARTRIDGE"
  text TITLE_STAGE_ROW, 11, "STAGE"
  text 18, 11, "PUSH START"
  text 23, 5, "SELECT/RIGHT: NEXT MAZE"
  text 24, 5, "LEFT: PREVIOUS MAZE"
  text 25, 5, "D-PAD: RUN AND EAT DOTS"
  .byte $FF

PanelTexts:
  text 3, PANEL_COLUMN, "SCORE"
  text 7, PANEL_COLUMN, "LIVES"
  text 11, PANEL_COLUMN, "STAGE"
  .byte $FF

ClearedText:
  text 16, PANEL_COLUMN, "CLEAR!"

; --- the player -------------------------------------------------------------

; The player stands at the start position, not yet running.
PlacePlayer:
  jsr HideSprites
  lda StartingPosX
  sta PlayerX
  lda StartingPosY
  sta PlayerY
  lda #0
  sta Direction
  jmp ShowPlayer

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

; Waits for the frame to end (which also writes what is queued) and turns the
; picture off, so that the program may write to the PPU directly.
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

; Vertical blank: the sprites, then whatever the frame queued for the name
; table, then the scroll again (PPU address writes move it).
Nmi:
  pha
  txa
  pha
  tya
  pha
  lda #0
  sta OAMADDR
  lda #>Oam
  sta OAMDMA
  ldx #0
  cpx VramLength
  beq @done
  bit PPUSTATUS
@entry:
  lda VramQueue, x
  sta PPUADDR
  lda VramQueue + 1, x
  sta PPUADDR
  ldy VramQueue + 2, x
  inx
  inx
  inx
@byte:
  lda VramQueue, x
  sta PPUDATA
  inx
  dey
  bne @byte
  cpx VramLength
  bcc @entry
  lda #0
  sta VramLength
  sta PPUSCROLL
  sta PPUSCROLL
  lda #PPUCTRL_ON
  sta PPUCTRL
@done:
  inc FrameCount
  pla
  tay
  pla
  tax
  pla
Irq:
  rti

.segment "VECTORS"
  .word Nmi, Reset, Irq
