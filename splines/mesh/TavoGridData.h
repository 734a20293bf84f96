#pragma once
// A two-dimensional grid of cells stored row by row. Every read and write clamps its row and
// column, so out-of-range coordinates land on the nearest edge cell.

#include <cstddef>
#include <vector>

namespace Tavo::Splines::Core {

template <class T>
class TavoGridData {
public:
    std::vector<T> cells;
    int countRows = 0;
    int countColumns = 0;

    void Initialize(int rowsCount, int columnsCount) {
        countRows = rowsCount;
        countColumns = columnsCount;
        cells.assign(size_t(rowsCount > 0 && columnsCount > 0 ? rowsCount * columnsCount : 0), T{});
    }

    T& operator()(int row, int column) { return cells.at(size_t(CalcIndex(row, column))); }
    const T& operator()(int row, int column) const { return cells.at(size_t(CalcIndex(row, column))); }
    const T& GetCell(int row, int column) const { return (*this)(row, column); }
    void SetCell(int row, int column, const T& value) { (*this)(row, column) = value; }

    int ClampRow(int row) const { return row < 0 ? 0 : (row >= countRows ? countRows - 1 : row); }
    int ClampColumn(int column) const {
        return column < 0 ? 0 : (column >= countColumns ? countColumns - 1 : column);
    }
    int CalcRow(int row) const { return ClampRow(row) * countColumns; }
    int CalcIndex(int row, int column) const { return CalcRow(row) + ClampColumn(column); }
};

}  // namespace Tavo::Splines::Core
