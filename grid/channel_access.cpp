// Qt's accessibility interfaces for the channel table and its cells.
#include "channel_access.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "app_text.h"
#include "channel_table.h"
#include "qt_text.h"

namespace {

// "Channel %d" with the number put in, however the translator wrote the rest of the text.
QString ChannelName(int channel) {
    std::string text = LangText("CALCUL_ACCESS_CHANNEL");
    const auto at = text.find("%d");
    // A plain replacement instead of a printf format: a text without %d stays as it is, and other
    // percent signs in it do no harm.
    if (at != std::string::npos) text.replace(at, 2, std::to_string(channel));
    return ToQString(text);
}

// The text keys count from 1, so grid column 0 is named by CALCUL_ACCESS_COLUMN1.
QString ColumnName(int col) { return ToQString(LangText("CALCUL_ACCESS_COLUMN" + std::to_string(col + 1))); }

// The grid columns a screen reader sees: those with width, in order.
std::vector<int> ShownColumns(const CChannelTable& table) {
    // The position in this list is the column number told to screen readers, the value is the grid
    // column. If column 2 of five has no width, the list is 0, 1, 3, 4 and the reader's column 2
    // is grid column 3. It is built anew for each query, so changed widths count at once.
    std::vector<int> cols;
    for (int c = 0; c < table.GetColumnCount(); ++c)
        if (table.GetColumnWidth(c) > 0) cols.push_back(c);
    return cols;
}

// The header row is not counted, and grid rows beyond the channel count are left out: 33 rows with
// 16 channels give 16. The lower bound catches a grid without rows, which would give -1.
int ChannelRowCount(const CChannelTable& table) {
    return std::max(0, std::min(table.GetRowCount() - 1, table.channels().channelCount));
}

class ChannelCellAccessible;

// Answers in two numberings. As a tree of children it includes the header cells, which come first;
// as a table it has channel rows only, so table row 0 is grid row 1. Both leave out columns
// without width, and both get their cells from Cell(), which works in grid rows and columns.
class ChannelTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ChannelTableAccessible(CChannelTable* table) : QAccessibleWidget(table, QAccessible::Table) {}
    // The cells are registered with Qt by hand and are not freed along with this object, so each
    // is deleted by its id here.
    ~ChannelTableAccessible() override {
        for (QAccessible::Id id : std::as_const(cells_)) QAccessible::deleteAccessibleInterface(id);
    }

    // The cast holds because Factory makes this interface for a CChannelTable only.
    CChannelTable* Table() const { return static_cast<CChannelTable*>(widget()); }

    // The interface of a grid cell, made once and kept; null outside the table.
    QAccessibleInterface* Cell(int row, int col) const;

    // The result is a bare void pointer, so it must already point at the table interface part of
    // the object; the cast makes that adjustment.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return ToQString(LangText("CALCUL_ACCESS_TABLE"));
        return QAccessibleWidget::text(t);
    }
    // The extra row is the header: 6 shown columns and 16 channels make 6 * 17 = 102 children.
    int childCount() const override {
        return static_cast<int>(ShownColumns(*Table()).size()) * (ChannelRowCount(*Table()) + 1);
    }
    QAccessibleInterface* child(int index) const override {
        const std::vector<int> cols = ShownColumns(*Table());
        if (cols.empty() || index < 0 || index >= childCount()) return nullptr;
        // Children run row by row from the header. With 6 shown columns, index 8 is grid row 1 (8
        // / 6) and the shown column at position 2 (8 % 6). AccessibleChildIndex does the reverse
        // and must keep the same order.
        const int perRow = static_cast<int>(cols.size());
        return Cell(index / perRow, cols[static_cast<std::size_t>(index % perRow)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override {
        // The grid counts its cells from inside the border, so the border comes off here; the
        // cell's rect() adds it again.
        const QPoint local =
            Table()->mapFromGlobal(QPoint(x, y)) - QPoint(Table()->BorderWidth(), Table()->BorderWidth());
        const CCellID cell = Table()->CellFromPoint({local.x(), local.y()}, true);
        return Table()->IsValidCell(cell) ? Cell(cell.row, cell.col) : nullptr;
    }
    // Reports the key cell rather than the grid's focus cell, because the key cell can stand in
    // the header row and the focus cell is kept out of it.
    QAccessibleInterface* focusChild() const override {
        const CCellID key = Table()->GetKeyCell();
        return Table()->hasFocus() && Table()->IsValidCell(key) ? Cell(key.row, key.col) : nullptr;
    }

    // --- table ---
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // The row counts channels from 0 and the column counts shown columns, so cellAt(0, 0) is
    // channel 1 in the first column with width.
    QAccessibleInterface* cellAt(int row, int column) const override {
        const std::vector<int> cols = ShownColumns(*Table());
        if (row < 0 || row >= rowCount() || column < 0 || column >= static_cast<int>(cols.size())) return nullptr;
        return Cell(row + 1, cols[static_cast<std::size_t>(column)]);
    }
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    // Asks the state of every channel cell, which also creates the interfaces not made before.
    // Header cells are not reached, as cellAt starts below them.
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (int r = 0; r < rowCount(); ++r)
            for (int c = 0; c < columnCount(); ++c)
                if (QAccessibleInterface* cell = cellAt(r, c); cell && cell->state().selected) cells.append(cell);
        return cells;
    }
    QString columnDescription(int column) const override {
        const std::vector<int> cols = ShownColumns(*Table());
        return column >= 0 && column < static_cast<int>(cols.size())
                   ? ColumnName(cols[static_cast<std::size_t>(column)])
                   : QString();
    }
    QString rowDescription(int row) const override {
        return row >= 0 && row < rowCount() ? ChannelName(row + 1) : QString();
    }
    // Selection is told cell by cell only; whole rows and columns never count as selected, even
    // when all their cells are.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return static_cast<int>(ShownColumns(*Table()).size()); }
    int rowCount() const override { return ChannelRowCount(*Table()); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // Choosing happens through the cells' menus, never by selecting.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Nothing to update: the cells keep only their position and read the table at each query.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // Keyed by grid row and column, as Cell() computes it. Mutable because the const queries
    // create cells on demand. It holds ids, not pointers, so that Cell() notices an interface that
    // Qt has already deleted.
    mutable QHash<int, QAccessible::Id> cells_;
};

// One grid cell, header or channel, known by its grid position alone. Text, state and place are
// read from the table when asked for. The guarded table pointer turns null when the table goes,
// and the cell then reports itself invalid.
class ChannelCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    ChannelCellAccessible(CChannelTable* table, int row, int col) : table_(table), row_(row), col_(col) {}

    bool isValid() const override {
        // A cell outlives a change of the channel count: the one for channel 16 turns invalid when
        // the count drops to 8 and valid again when it returns to 16.
        return table_ && table_->IsValidCell(row_, col_) && row_ <= ChannelRowCount(*table_);
    }
    // There is no QObject behind a cell, which is why focus events name the table and a child
    // index instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table_ ? table_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(table_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        switch (t) {
            case QAccessible::Name:
                return (row_ == 0 ? ToQString(LangText("CALCUL_ACCESS_ALL_CHANNELS")) : ChannelName(row_)) +
                       QStringLiteral(", ") + ColumnName(col_);
            case QAccessible::Value:
                // The header shows no channel's value, so it has a name only.
                if (row_ == 0) return {};
                // The switch state is drawn as a colour, so it has to be put into words here.
                if (col_ == ColumnChannel)
                    return ToQString(LangText(table_->ChannelRecords(row_) ? "CALCUL_PUBLIC_ON" : "CALCUL_PUBLIC_OFF"));
                return ToQString(table_->GetItemText(row_, col_));
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        CRect r;
        if (!isValid() || !table_->GetCellRect(row_, col_, &r)) return {};
        const int border = table_->BorderWidth();
        // The cell's right and bottom edges are its last pixels, hence one more each way: left 10
        // and right 59 make a width of 50.
        return QRect(table_->mapToGlobal(QPoint(r.left + border, r.top + border)),
                     QSize(r.Width() + 1, r.Height() + 1));
    }
    QAccessible::Role role() const override { return row_ == 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        // Both are needed: the key cell keeps its place while another widget has the focus.
        s.focused = table_->hasFocus() && table_->GetKeyCell() == CCellID{row_, col_};
        s.selected = (table_->GetItemState(row_, col_) & CellSelected) != 0;
        // A switched-off channel answers only in its switch column.
        s.disabled = !table_->AcceptsPress({row_, col_});
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    // --- table cell ---
    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        if (row_ == 0 || !table_) return {};
        // The parent is the interface that Factory made for the table, so the header cell comes
        // from the same store as every other cell.
        auto* tableInterface = static_cast<ChannelTableAccessible*>(parent());
        return {tableInterface->Cell(0, col_)};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // The reverse of the column lookup in cellAt: the position among the columns with width, or -1
    // once the column has none.
    int columnIndex() const override {
        if (!table_) return -1;
        const std::vector<int> cols = ShownColumns(*table_);
        const auto it = std::find(cols.begin(), cols.end(), col_);
        return it == cols.end() ? -1 : static_cast<int>(it - cols.begin());
    }
    // Header cells stand above the first channel row (-1).
    int rowIndex() const override { return row_ - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    int row() const { return row_; }
    int col() const { return col_; }

private:
    QPointer<CChannelTable> table_;
    int row_;
    int col_;
};

QAccessibleInterface* ChannelTableAccessible::Cell(int row, int col) const {
    if (!Table()->IsValidCell(row, col) || row > ChannelRowCount(*Table())) return nullptr;
    // Unique as long as there are fewer than 1024 columns: row 3, column 2 gives 3074.
    const int key = row * 1024 + col;
    if (const auto it = cells_.constFind(key); it != cells_.constEnd())
        if (QAccessibleInterface* cell = QAccessible::accessibleInterface(*it)) return cell;
    auto* cell = new ChannelCellAccessible(Table(), row, col);
    // Registering hands the cell over to Qt. The insert also replaces the id of a cell that Qt no
    // longer knows.
    cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int ChannelTableAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // An interface of another kind is no child of the table and gives -1.
    const auto* cell = dynamic_cast<const ChannelCellAccessible*>(child);
    return cell ? AccessibleChildIndex(*Table(), {cell->row(), cell->col()}) : -1;
}

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // Qt asks by class name, so this text must follow a renaming of the class. A null answer lets
    // Qt go on to its other factories.
    if (className == QLatin1String("CChannelTable"))
        if (auto* table = qobject_cast<CChannelTable*>(object)) return new ChannelTableAccessible(table);
    return nullptr;
}

}  // namespace

void InstallChannelTableAccessibility() {
    // The factory serves the whole process, so the first table installs it and later ones find it
    // done.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(Factory); });
}

int AccessibleChildIndex(const CChannelTable& table, const CCellID& cell) {
    const std::vector<int> cols = ShownColumns(table);
    const auto it = std::find(cols.begin(), cols.end(), cell.col);
    // Row channelCount is still inside, since row 0 is the header and channels count from 1.
    if (it == cols.end() || cell.row < 0 || cell.row > ChannelRowCount(table)) return -1;
    // With 6 shown columns, row 2 and the shown column at position 3 give 2 * 6 + 3 = 15.
    return cell.row * static_cast<int>(cols.size()) + static_cast<int>(it - cols.begin());
}
