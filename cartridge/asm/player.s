; The player: runs along the maze with the D-pad, one pixel a frame, stops at
; walls, takes a turn pressed a few pixels before (or after) a crossing, wraps
; through tunnels, and eats pellets. What a cell is comes from the ROM's tile
; class table.
;
; The player's centre, in maze pixels, is (PlayerX + 8, PlayerY + 8 - 16); the
; cell under the centre is the player's cell, and the centre is at the middle
; of its cell at offset 4 of the cell's 8 pixels. The player may always run
; towards the middle of its cell; past the middle only into a walkable cell.
; Running along one axis draws the other one to the middle of the cell, a pixel
; a frame, so that a turn taken early cuts the corner.

.include "nes.inc"
.include "game.inc"

.export MovePlayer, EatPellet, ShowPlayer

TURN_WINDOW  = 3    ; pixels from the middle of a cell at which a turn is taken
FIRST_COLUMN = 1    ; the maze's first and last columns: column 0 is a margin
                    ; the player never enters (Indent Level clears it)
LAST_COLUMN  = MAZE_COLUMNS - 1
BLANK_TILE   = 0    ; what an eaten pellet leaves

; PlayerX of a centre one pixel past either edge of a wrapping row, and where
; that centre comes back in on the other side.
LEFT_EXIT_X   = <(FIRST_COLUMN * 8 - 1 - 8)
LEFT_ENTRY_X  = (LAST_COLUMN + 1) * 8 - 1 - 8
RIGHT_EXIT_X  = (LAST_COLUMN + 1) * 8 - 8
RIGHT_ENTRY_X = FIRST_COLUMN * 8 - 8

.segment "ZEROPAGE"
OffsetX:     .res 1   ; the centre's pixel within its cell, 0..7
OffsetY:     .res 1
CellColumn:  .res 1   ; the player's cell
CellRow:     .res 1
TestColumn:  .res 1   ; the cell ClassAt looks at
TestRow:     .res 1
CellPointer: .res 2
Want:        .res 1   ; the direction the D-pad asks for
Probe:       .res 1
Points:      .res 1
Facing:      .res 1   ; sprite attributes: $40 mirrors the player to face left

.segment "CODE"

; Which tile classes the player may enter.
Walkable:
  .byte 0, 1, 1, 1, 0, 1   ; wall, path, pellet, power pellet, door, tunnel
.assert * - Walkable = CLASS_COUNT, error, "one entry per tile class"

; The player's cell and the centre's offsets in it.
FindCell:
  lda PlayerX
  and #7
  sta OffsetX
  lda PlayerX
  clc
  adc #8
  lsr a
  lsr a
  lsr a
  sta CellColumn
  lda PlayerY
  and #7
  sta OffsetY
  lda PlayerY
  sec
  sbc #MAZE_TOP_LINE - 8
  lsr a
  lsr a
  lsr a
  sta CellRow
  rts

; A = class of the cell at TestColumn, TestRow; outside the maze, and in the
; margin column 0, a wall. Inside it, the cell is at (CellPointer), Y.
ClassAt:
  ldx TestRow
  cpx #MAZE_ROWS
  bcs @outside
  ldy TestColumn
  cpy #MAZE_COLUMNS
  bcs @outside
  cpy #FIRST_COLUMN
  bcc @outside
  lda RowStartLo, x
  sta CellPointer
  lda RowStartHi, x
  sta CellPointer + 1
  lda (CellPointer), y
  tax                      ; maze tiles are 0..63, all in the table
  lda TileClasses, x
  cmp #CLASS_COUNT
  bcc @known
@outside:
  lda #CLASS_WALL
@known:
  rts

; Carry set when the player's row wraps: tunnel cells at both maze edges.
RowWraps:
  lda CellRow
  sta TestRow
  lda #FIRST_COLUMN
  sta TestColumn
  jsr ClassAt
  cmp #CLASS_TUNNEL
  bne @no
  lda #LAST_COLUMN
  sta TestColumn
  jsr ClassAt
  cmp #CLASS_TUNNEL
  bne @no
  sec
  rts
@no:
  clc
  rts

; Carry set when the cell next to the player's in direction A is walkable. In
; a wrapping row the two maze edges are neighbours.
NeighbourWalkable:
  sta Probe
  cmp #BUTTON_RIGHT
  beq @right
  cmp #BUTTON_LEFT
  beq @left
  lda CellColumn
  sta TestColumn
  ldx CellRow
  inx
  lda Probe
  cmp #BUTTON_DOWN
  beq @row
  dex
  dex
@row:
  stx TestRow
  jmp @test
@right:
  ldx CellColumn
  inx
  cpx #LAST_COLUMN + 1
  bne @column
  jsr RowWraps
  ldx #LAST_COLUMN + 1
  bcc @column
  ldx #FIRST_COLUMN
  jmp @column
@left:
  ldx CellColumn
  dex
  cpx #FIRST_COLUMN - 1
  bne @column
  jsr RowWraps
  ldx #FIRST_COLUMN - 1
  bcc @column
  ldx #LAST_COLUMN
@column:
  stx TestColumn
  lda CellRow
  sta TestRow
@test:
  jsr ClassAt
  tax
  lda Walkable, x
  lsr a
  rts

; Carry set when the player can run one pixel in direction A.
CanMove:
  sta Probe
  cmp #BUTTON_RIGHT
  beq @positiveX
  cmp #BUTTON_LEFT
  beq @negativeX
  cmp #BUTTON_DOWN
  beq @positiveY
  lda OffsetY
  jmp @negative
@positiveY:
  lda OffsetY
  jmp @positive
@negativeX:
  lda OffsetX
  jmp @negative
@positiveX:
  lda OffsetX
@positive:
  cmp #4
  bcc @yes
  bcs @neighbour
@negative:
  cmp #5
  bcs @yes
@neighbour:
  lda Probe
  jmp NeighbourWalkable
@yes:
  sec
  rts

; One frame of running: take the direction the D-pad holds when the maze
; allows it (a reversal at once, a turn near the middle of a cell), then run a
; pixel on unless a wall is ahead.
MovePlayer:
  jsr FindCell
  lda Buttons
  and #BUTTON_UP | BUTTON_DOWN | BUTTON_LEFT | BUTTON_RIGHT
  beq @run
  sta Want
  ; Of several held directions, one other than the current one, the lowest bit.
  lda Direction
  eor #$FF
  and Want
  beq @lowest
  sta Want
@lowest:
  lda Want
  eor #$FF
  clc
  adc #1
  and Want
  sta Want
  cmp Direction
  beq @run
  lda Direction
  beq @try
  lda Want
  ora Direction
  cmp #BUTTON_LEFT | BUTTON_RIGHT
  beq @try
  cmp #BUTTON_UP | BUTTON_DOWN
  beq @try
  lda Direction
  and #BUTTON_LEFT | BUTTON_RIGHT
  beq @vertical
  lda OffsetX
  jmp @window
@vertical:
  lda OffsetY
@window:
  cmp #4 - TURN_WINDOW
  bcc @run
  cmp #4 + TURN_WINDOW + 1
  bcs @run
@try:
  lda Want
  jsr CanMove
  bcc @run
  lda Want
  sta Direction
@run:
  lda Direction
  beq @done
  jsr CanMove
  bcc @done
  lda Direction
  cmp #BUTTON_RIGHT
  beq @right
  cmp #BUTTON_LEFT
  beq @left
  cmp #BUTTON_DOWN
  beq @down
  dec PlayerY
  jmp @centreX
@down:
  inc PlayerY
@centreX:
  lda OffsetX
  cmp #4
  beq @done
  bcc @incX
  dec PlayerX
  rts
@incX:
  inc PlayerX
  rts
@right:
  inc PlayerX
  jmp @centreY
@left:
  dec PlayerX
@centreY:
  lda OffsetY
  cmp #4
  beq @wrap
  bcc @incY
  dec PlayerY
  jmp @wrap
@incY:
  inc PlayerY
@wrap:
  jsr RowWraps
  bcc @done
  lda PlayerX
  cmp #LEFT_EXIT_X
  bne @notLeftExit
  lda #LEFT_ENTRY_X
  sta PlayerX
  rts
@notLeftExit:
  cmp #RIGHT_EXIT_X
  bne @done
  lda #RIGHT_ENTRY_X
  sta PlayerX
@done:
  rts

; Eats a pellet or power pellet in the player's cell: the cell becomes blank
; here and, at the next vertical blank, on screen; the score grows by 10 or 50.
; The player eats from its first move on, so the level shows whole at first.
EatPellet:
  lda Direction
  bne @moved
  rts
@moved:
  jsr FindCell
  lda CellColumn
  sta TestColumn
  lda CellRow
  sta TestRow
  jsr ClassAt
  cmp #CLASS_PELLET
  beq @pellet
  cmp #CLASS_POWER
  beq @power
  rts
@power:
  lda #5
  bne @eat
@pellet:
  lda #1
@eat:
  sta Points
  ldy TestColumn
  lda #BLANK_TILE
  sta (CellPointer), y
  ; PPU address of the cell: name table row R = CellRow + MAZE_TOP_ROW.
  ldx VramLength
  lda CellRow
  clc
  adc #MAZE_TOP_ROW
  pha
  lsr a
  lsr a
  lsr a
  ora #$20
  sta VramQueue, x
  pla
  and #$07
  asl a
  asl a
  asl a
  asl a
  asl a
  ora CellColumn
  sta VramQueue + 1, x
  lda #1
  sta VramQueue + 2, x
  lda #BLANK_TILE
  sta VramQueue + 3, x
  txa
  clc
  adc #4
  sta VramLength
  lda PelletsLeft
  bne @low
  dec PelletsLeft + 1
@low:
  dec PelletsLeft
  ; Points go to the tens digit; a carry past the first digit is dropped.
  ldx #4
  lda Points
@add:
  clc
  adc Score, x
  cmp #10
  bcc @store
  sbc #10
  sta Score, x
  lda #1
  dex
  bpl @add
  jmp QueueScore
@store:
  sta Score, x
  jmp QueueScore

; Four sprites make the 16 x 16 player at PlayerX, PlayerY, mirrored while it
; runs left. The console draws a sprite one line below its stored Y.
ShowPlayer:
  lda Direction
  bne @running
  sta Facing
@running:
  cmp #BUTTON_RIGHT
  bne @notRight
  lda #0
  sta Facing
@notRight:
  cmp #BUTTON_LEFT
  bne @place
  lda #$40
  sta Facing
@place:
  lda PlayerY
  sec
  sbc #1
  sta Oam + 0
  sta Oam + 4
  clc
  adc #8
  sta Oam + 8
  sta Oam + 12
  ldx #0
@sprite:
  lda PlayerX
  cpx #4
  beq @right
  cpx #12
  bne @left
@right:
  clc
  adc #8
@left:
  sta Oam + 3, x
  lda Facing
  sta Oam + 2, x
  txa
  lsr a
  lsr a
  ldy Facing
  beq @tile
  eor #1                   ; mirrored: the right half's tile goes left
@tile:
  sta Oam + 1, x
  inx
  inx
  inx
  inx
  cpx #16
  bne @sprite
  rts
