#include "tools/edit_tool.h"

namespace korvix {

TEditTool::TEditTool(const QString& Name, TToolContext& Context, QObject* Parent)
    : QObject(Parent), name_(Name), context_(Context) {
  setObjectName(Name);
}

bool TEditTool::KeyPressed(int, Qt::KeyboardModifiers) {
  return false;
}

}  // namespace korvix
