#include "listgrid.h"

namespace shell {

ListGrid::ListGrid(QWidget *parent)
    : QTableView(parent)
{}

ListGrid::~ListGrid() = default;

} // namespace shell
