// A sample for the naming check: every name below that ends in "Wrong" breaks the
// rule in one of the ways the check looks for; the others keep it.
namespace korvix {

constexpr int kTileCountRight = 64;
constexpr int tileCountWrong = 64;

struct TCellRight {
  int ColumnRight = 0;
  int rowWrong = 0;
};

class TSampleRight {
 public:
  void PaintRight(int columnRight, int RowWrong);
  void paintWrong();
  // A control keeps its kind prefix, and so does its accessor.
  int cmdOKRight() const { return 0; }

 private:
  int levelRight_ = 0;
  int LevelWrong = 0;
};

void TSampleRight::PaintRight(int columnRight, int RowWrong) {
  const int CellWrong = columnRight + RowWrong + levelRight_ + LevelWrong;
  (void)CellWrong;
}

void TSampleRight::paintWrong() {}

}  // namespace korvix
