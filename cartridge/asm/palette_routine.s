; The per-level palette routine. It is not part of the stock cartridge: the link
; writes it to palhack.bin, and the editor copies that file into the empty slot
; of the second PRG bank and points the palette call of the game at it.
; It loads the shared palette as the stock call did, then gives background
; sub-palette 0 the current level's four colours from the table behind the code.

.include "nes.inc"

.import LoadLevelPalette
.importzp CurrentLevel
.export PaletteRoutine, PaletteTable

.segment "PALROUTINE"

PaletteRoutine:
  jsr LoadLevelPalette
  bit PPUSTATUS
  lda #$3F
  sta PPUADDR
  lda #$00
  sta PPUADDR
  lda CurrentLevel
  asl a
  asl a
  tax
  ldy #4
@copy:
  lda PaletteTable, x
  sta PPUDATA
  inx
  dey
  bne @copy
  rts

; One entry per level: backdrop, wall, wall core and door, pellets.
PaletteTable:
  .byte $0F, $11, $21, $30   ; level 1: blue
  .byte $0F, $16, $27, $38   ; level 2: red and gold
  .byte $0F, $19, $2A, $3C   ; level 3: green
  .byte $0F, $14, $24, $37   ; level 4: purple
  .byte $0F, $17, $28, $30   ; level 5: brown and yellow
  .byte $0F, $1C, $2C, $36   ; level 6: teal
  .byte $0F, $00, $10, $30   ; level 7: grey
  .byte $0F, $13, $23, $3A   ; level 8: violet
