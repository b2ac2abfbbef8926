// A file that keeps what has its home elsewhere: the layout check must name all three.
constexpr int kSubPaletteSize = 4;
int Pointers(const Ini& ini) { return ini.ReadHex("General", "LevelPointers"); }
int Tile(int cell) { return cell & 0x3F; }
