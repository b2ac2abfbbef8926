// render: a maze drawn as a PNG picture.
#include "cli/cli_commands.h"
#include "cli/command_context.h"
#include "rom/png_writer.h"
#include "session/maze_picture.h"

namespace korvix::cli {
namespace {

// LEVEL and --scale are read before the ROM is opened, so a wrong number is reported without
// loading it.
int Run(const TCommandContext& context) {
  const int number = context.LevelArgument(1);
  const int scale = context.Number("--scale", 1, 16).value_or(1);
  TRomSession session = context.OpenRom(context.Text("--palette"));
  // ComposeMazePicture is given no level number, so the level to draw must be selected in the ROM
  // first.
  session.Rom().SelectLevel(session.LevelIndex(number));
  // The grid colour and the icon settings come from the user's view preferences, so the same
  // command can draw a different picture under other preferences; scale, grid and start marker
  // follow the command line.
  const TProgramEnvironment::TViewPreferences view = context.Environment().ViewPreferences();
  TMazePictureStyle style;
  style.Scale = scale;
  style.Grid = context.Has("--grid");
  style.ShowStart = !context.Has("--no-start");
  style.GridColour = view.Gridline;
  style.IconTrans = view.IconTrans;
  style.IconOpaque = view.IconOpaque;
  TPngWriter::Save(ComposeMazePicture(session.Rom(), style), context.Argument(2));
  return kExitSuccess;
}

}  // namespace

TCliCommand RenderCommand() {
  return {{"render",
           {"ROM", "LEVEL", "OUT.png"},
           {},
           {{"--scale", "N", "enlarge every pixel N times (1 to 16, default 1)"},
            {"--grid", nullptr, "draw the cell grid lines"},
            {"--no-start", nullptr, "leave out the start marker"},
            {"--palette", "FILE.pal", "use these colours"},
            kDataOption},
           "draw a maze as a PNG picture"},
          Run};
}

}  // namespace korvix::cli
