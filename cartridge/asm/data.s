; Everything the editor edits lives here: the signature, the starting values,
; the palettes, the level pointer table, the tile classes and the packed mazes
; (first PRG bank), and the tile graphics (CHR).

.include "nes.inc"

.export Signature, StartStage, StartingLives, StartingScore
.export StartingPosX, StartingPosY, PalettePointer, TitlePalettePointer
.export LevelPointers, LevelPalette, TitlePalette, TileClasses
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
; Top-left corner of the player on screen; the maze starts 16 lines down. The
; player's centre is then in the middle of column 11, row 15, below the ghost
; house: a path in every stock maze.
StartingPosX:   .byte 84
StartingPosY:   .byte 132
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

.segment "TILECLASSES"
; What each background tile is to the player; the movement code reads this
; table and the editor reads it through the data file. An eaten pellet leaves
; tile 0, so the blank tile must be a path.
TileClasses:
  .byte CLASS_PATH     ;  0 blank
  .byte CLASS_WALL     ;  1 solid block
  .byte CLASS_PATH     ;  2 floor hatching
  .byte CLASS_PELLET   ;  3 pellet
  .byte CLASS_POWER    ;  4 power pellet
  .byte CLASS_WALL     ;  5 tunnel edge, left: the wall beside a tunnel
  .byte CLASS_WALL     ;  6 tunnel edge, right
  .byte CLASS_TUNNEL   ;  7 tunnel gate, left
  .byte CLASS_TUNNEL   ;  8 tunnel gate, right
  .byte CLASS_DOOR     ;  9 ghost house door
  .res 64 - 10, CLASS_WALL   ; 10..63: walls, ghost house walls and decorations
.assert * - TileClasses = 64, error, "one class for each of the 64 maze tiles"

; LevelPointers, LevelCount and the packed mazes, made from art/mazes.txt.
.include "mazes.inc"

.segment "CHARS"
  .incbin "demo.chr"
