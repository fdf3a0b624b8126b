#include "retention_plan_dlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app_text.h"
#include "calculator_model.h"
#include "multilang_ini.h"
#include "qt_text.h"
#include "report_document.h"
#include "setup_request.h"
#include "text_codec.h"

namespace {
QString Text(const char* key) { return ToQString(LangText(key)); }
std::string Words(const char* key) { return LangText(key); }
// A size as sold and as a recorder shows it: "8 TB (7.28 TiB)".
QString SizeText(int terabytes) {
    const std::int64_t gigabytes = terabytes * kGigabytesPerTerabyte;
    return Text("CALCUL_ARRAY_TB_TIB")
        .arg(QString::number(terabytes), FormatFigure(QString::fromStdString(LanguageCodeOfPath(AppLangIni().path())),
                                                      TebibytesFromGigabytes(gigabytes)));
}
}  // namespace

// The chart of the dialog: it only paints what the dialog computed.
class CRetentionChartView : public QWidget {
public:
    CRetentionChartView(const RetentionChartData& data, QWidget* parent) : QWidget(parent), data_(data) {
        setObjectName(QStringLiteral("retentionChart"));
        setMinimumSize(440, 320);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        PaintRetentionChart(painter, QRectF(rect()), data_);
    }

private:
    const RetentionChartData& data_;
};

CRetentionPlanDlg::CRetentionPlanDlg(const durnell_model::CalculatorModel& model, QWidget* parent)
    : QDialog(parent), model_(model), typedCapacity_(model.Capacity()) {
    setObjectName(QStringLiteral("CRetentionPlanDlg"));
    setWindowTitle(Text("CALCUL_PLAN_TITLE"));
    if (parent) setFont(parent->font());  // a window does not inherit its parent's font

    // The boxes take what durnell-cli takes (--target-days, --target-hours): hours of 24 or more
    // count as days, and a target beyond the longest time says so.
    const auto rule = [](durnell_setup::Field field) { return durnell_setup::kFieldRules[static_cast<int>(field)]; };
    days_ = new QSpinBox(this);
    days_->setRange(static_cast<int>(rule(durnell_setup::Field::TargetDays).least),
                    static_cast<int>(rule(durnell_setup::Field::TargetDays).most));
    days_->setValue(kStartDays);
    hours_ = new QSpinBox(this);
    hours_->setRange(static_cast<int>(rule(durnell_setup::Field::TargetHours).least),
                     static_cast<int>(rule(durnell_setup::Field::TargetHours).most));
    auto* target = new QHBoxLayout;
    auto* targetLabel = new QLabel(Text("CALCUL_PLAN_TARGET"), this);
    targetLabel->setBuddy(days_);  // screen readers name the box by it
    for (QWidget* w : {static_cast<QWidget*>(targetLabel), static_cast<QWidget*>(days_),
                       static_cast<QWidget*>(new QLabel(Text("CALCUL_PLAN_DAYS"), this)), static_cast<QWidget*>(hours_),
                       static_cast<QWidget*>(new QLabel(Text("CALCUL_PLAN_HOURS"), this))})
        target->addWidget(w);
    target->addStretch();

    // The array the disks are planned for: every count below is data disks and spares together.
    arrayLine_ = new QLabel(this);
    arrayLine_->setObjectName(QStringLiteral("planArray"));
    arrayLine_->setTextFormat(Qt::PlainText);
    const DiskArray& array = model_.array();
    if (!array.IsPlain())
        arrayLine_->setText(
            ToQString(FillArgs(Words("CALCUL_ARRAY_PLAN_LINE"),
                               {Words(ArrayLevelOf(array.level).labelKey), std::to_string(array.spares)})));
    arrayLine_->setVisible(!array.IsPlain());

    reason_ = new QLabel(this);
    reason_->setObjectName(QStringLiteral("planReason"));
    reason_->setWordWrap(true);
    reason_->setStyleSheet(QStringLiteral("color: #a02828;"));

    table_ = new QTableWidget(static_cast<int>(kPlanDiskSizesTb.size()), 3, this);
    table_->setHorizontalHeaderLabels(
        {Text("CALCUL_PLAN_COLUMN_SIZE"), Text("CALCUL_PLAN_COLUMN_DISKS"), Text("CALCUL_PLAN_COLUMN_TIME")});
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setMinimumSectionSize(QFontMetrics(font()).height() + 4);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);  // the rows fill the chart's height
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setMinimumWidth(360);
    table_->setTabKeyNavigation(false);  // Tab leaves the table, as in every dialog
    table_->installEventFilter(this);
    for (int row = 0; row < table_->rowCount(); ++row) {
        auto* size =
            new QTableWidgetItem(IsolatedInRightToLeft(SizeText(kPlanDiskSizesTb[static_cast<std::size_t>(row)])));
        size->setTextAlignment(Qt::AlignCenter);
        table_->setItem(row, kColumnSize, size);
        auto* disks = new QTableWidgetItem;
        disks->setTextAlignment(Qt::AlignCenter);
        table_->setItem(row, kColumnDisks, disks);
        table_->setItem(row, kColumnTime, new QTableWidgetItem);
    }

    chartView_ = new CRetentionChartView(chart_, this);
    auto* body = new QHBoxLayout;
    body->addWidget(table_);
    body->addWidget(chartView_, 1);

    auto* hint = new QLabel(Text("CALCUL_PLAN_HINT"), this);
    hint->setWordWrap(true);
    apply_ = new QPushButton(Text("CALCUL_PLAN_BUTTON_APPLY"), this);
    apply_->setObjectName(QStringLiteral("applyPlan"));
    close_ = new QPushButton(Text("CALCUL_PLAN_BUTTON_CLOSE"), this);
    close_->setObjectName(QStringLiteral("closePlan"));
    // Return on a button presses it, in the target boxes Apply; the tables take their own Return.
    apply_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(apply_);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(target);
    layout->addWidget(arrayLine_);
    layout->addWidget(reason_);
    layout->addLayout(body, 1);
    layout->addWidget(BuildWays());
    layout->addLayout(buttons);

    connect(days_, &QSpinBox::valueChanged, this, &CRetentionPlanDlg::Replan);
    connect(hours_, &QSpinBox::valueChanged, this, &CRetentionPlanDlg::Replan);
    connect(table_, &QTableWidget::itemSelectionChanged, this, &CRetentionPlanDlg::UpdateChart);
    connect(apply_, &QPushButton::clicked, this, &CRetentionPlanDlg::OnApply);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    Replan();
    // The window's capacity, when it is one of the sizes, is the row to start from; with none
    // typed, the first size that has a plan.
    for (std::size_t i = 0; i < plans_.size() && SelectedRow() < 0; ++i) {
        const bool typed = plans_[i].capacity == typedCapacity_;
        if (typed || (typedCapacity_ <= 0 && plans_[i].Found())) table_->selectRow(static_cast<int>(i));
    }
    UpdateChart();
    // In the order they stand: the target, the sizes, the ways, the buttons.
    setTabOrder(days_, hours_);
    setTabOrder(hours_, table_);
    setTabOrder(table_, waysTable_);
    setTabOrder(waysTable_, applyWay_);
    setTabOrder(applyWay_, apply_);
    setTabOrder(apply_, close_);
    days_->setFocus();
    resize(860, 640);
}

CRetentionPlanDlg::~CRetentionPlanDlg() = default;

QWidget* CRetentionPlanDlg::chartView() const { return chartView_; }

RetentionTarget CRetentionPlanDlg::Target() const { return {days_->value(), hours_->value()}; }

int CRetentionPlanDlg::SelectedRow() const {
    const QList<QTableWidgetItem*> items = table_->selectedItems();
    return items.isEmpty() ? -1 : items.front()->row();
}

void CRetentionPlanDlg::Replan() {
    const RetentionTarget target = Target();
    const PlanReason setupReason = model_.PlanReasonFor(target);
    plans_ = model_.PlanRows(target);
    const TextLookup words = [](const char* key) { return LangText(key); };
    // Why no size can do: the setup's reason, or that none fits the recorder's bays.
    const QString reason = setupReason != PlanReason::None ? Text(PlanReasonKey(setupReason))
                                                           : ToQString(NoSizeFitsText(plans_, model_.limits(), words));
    reason_->setText(reason);
    reason_->setVisible(!reason.isEmpty());
    for (int row = 0; row < table_->rowCount(); ++row) {
        // Sizes beyond the largest disk the recorder takes are not planned: their rows are hidden.
        const bool planned = static_cast<std::size_t>(row) < plans_.size();
        table_->setRowHidden(row, !planned);
        if (!planned) continue;
        const RetentionPlan& plan = plans_[static_cast<std::size_t>(row)];
        QString time;
        if (plan.Found())
            time = IsolatedInRightToLeft(ToQString(FormatRecordingTime(plan.time, words)));
        else if (setupReason == PlanReason::None)
            time = ToQString(PlanReasonWords(plan, model_.limits(), words));  // the reason of this size only
        table_->item(row, kColumnDisks)->setText(plan.Found() ? QString::number(plan.disks) : QStringLiteral("–"));
        table_->item(row, kColumnTime)->setText(time);
        table_->item(row, kColumnTime)->setToolTip(time);
    }
    UpdateChart();
    UpdateWays();
}

void CRetentionPlanDlg::UpdateChart() {
    const int row = SelectedRow();
    const std::int64_t capacity = row >= 0 ? plans_[static_cast<std::size_t>(row)].capacity : typedCapacity_;
    apply_->setEnabled(row >= 0 && plans_[static_cast<std::size_t>(row)].Found());
    if (capacity > 0) {
        chart_ = MakeRetentionChartData(model_.Setup(), model_.array(), capacity, Target(),
                                        [](const char* key) { return LangText(key); });
    } else {
        chart_ = {};
        chart_.message = Text("CALCUL_PLAN_HINT");
    }
    chartView_->update();
}

void CRetentionPlanDlg::OnApply() {
    const int row = SelectedRow();
    if (row < 0 || !plans_[static_cast<std::size_t>(row)].Found()) return;
    applied_ = plans_[static_cast<std::size_t>(row)];
    accept();
}

// The ways under the disk table: a row a knob with its change and what it records, or why it cannot.
QWidget* CRetentionPlanDlg::BuildWays() {
    auto* box = new QGroupBox(Text("CALCUL_WAYS_TITLE"), this);
    box->setObjectName(QStringLiteral("planWays"));
    waysTable_ = new QTableWidget(static_cast<int>(kWayKnobCount), 3, box);
    waysTable_->setObjectName(QStringLiteral("waysTable"));
    waysTable_->setAccessibleName(Text("CALCUL_WAYS_TITLE"));
    waysTable_->setHorizontalHeaderLabels(
        {Text("CALCUL_WAYS_COLUMN_KNOB"), Text("CALCUL_WAYS_COLUMN_CHANGE"), Text("CALCUL_PLAN_COLUMN_TIME")});
    waysTable_->verticalHeader()->hide();
    waysTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    waysTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    waysTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    waysTable_->setWordWrap(false);
    waysTable_->setTabKeyNavigation(false);
    waysTable_->installEventFilter(this);
    waysTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    waysTable_->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < waysTable_->rowCount(); ++row) {
        waysTable_->setItem(row, kWayColumnKnob,
                            new QTableWidgetItem(Text(WayKnobLabelKey(static_cast<WayKnob>(row)))));
        waysTable_->setItem(row, kWayColumnChange, new QTableWidgetItem);
        waysTable_->setItem(row, kWayColumnTime, new QTableWidgetItem);
    }
    // Every row shows without a scroll bar.
    const int rows = waysTable_->horizontalHeader()->sizeHint().height() +
                     waysTable_->rowCount() * waysTable_->verticalHeader()->defaultSectionSize() +
                     2 * waysTable_->frameWidth();
    waysTable_->setMinimumHeight(rows);
    waysTable_->setMaximumHeight(rows);

    applyWay_ = new QPushButton(Text("CALCUL_WAYS_BUTTON_APPLY"), box);
    applyWay_->setObjectName(QStringLiteral("applyWay"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(waysTable_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(applyWay_);
    layout->addLayout(buttons);
    connect(waysTable_, &QTableWidget::itemSelectionChanged, this, [this] {
        applyWay_->setEnabled(SelectedWay() >= 0 && WayApplies(ways_[static_cast<std::size_t>(SelectedWay())]));
    });
    connect(waysTable_, &QTableWidget::itemDoubleClicked, this, &CRetentionPlanDlg::OnApplyWay);
    connect(applyWay_, &QPushButton::clicked, this, &CRetentionPlanDlg::OnApplyWay);
    return box;
}

void CRetentionPlanDlg::UpdateWays() {
    if (!waysTable_) return;  // the first plan comes before the ways are built
    ways_ = model_.Ways(Target());
    // Worded as the report lists them.
    const std::vector<ReportData::Way> rows =
        ReportWays(ways_, [](const char* key, bool expand) { return LangText(key, expand); });
    // A way the setup does not offer (motion where every channel records all its hours) is hidden.
    std::size_t worded = 0;
    for (int row = 0; row < waysTable_->rowCount(); ++row) {
        const bool offered = WayOffered(ways_[static_cast<std::size_t>(row)]);
        waysTable_->setRowHidden(row, !offered);
        if (!offered) continue;
        const ReportData::Way& words = rows[worded++];
        waysTable_->item(row, kWayColumnChange)->setText(words.change);
        waysTable_->item(row, kWayColumnTime)->setText(words.outcome);
        waysTable_->item(row, kWayColumnTime)->setToolTip(words.outcome);
        // A way that cannot be applied is greyed.
        const bool applies = WayApplies(ways_[static_cast<std::size_t>(row)]);
        for (int column = 0; column < waysTable_->columnCount(); ++column)
            waysTable_->item(row, column)
                ->setForeground(palette().color(applies ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    }
    applyWay_->setEnabled(SelectedWay() >= 0 && WayApplies(ways_[static_cast<std::size_t>(SelectedWay())]));
}

int CRetentionPlanDlg::SelectedWay() const {
    const QList<QTableWidgetItem*> items = waysTable_->selectedItems();
    return items.isEmpty() ? -1 : items.front()->row();
}

void CRetentionPlanDlg::OnApplyWay() {
    const int row = SelectedWay();
    if (row < 0 || !WayApplies(ways_[static_cast<std::size_t>(row)])) return;
    appliedWay_ = ways_[static_cast<std::size_t>(row)];
    accept();
}

// Return on a row of either table applies it, and Space chooses the row the keys are on; neither
// reaches the dialog's default button.
bool CRetentionPlanDlg::eventFilter(QObject* watched, QEvent* event) {
    auto* table = qobject_cast<QTableWidget*>(watched);
    if (event->type() != QEvent::KeyPress || (table != table_ && table != waysTable_))
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
        return QDialog::eventFilter(watched, event);
    if (table->currentRow() >= 0) table->selectRow(table->currentRow());
    if (key != Qt::Key_Space) {
        if (table == table_)
            OnApply();
        else
            OnApplyWay();
    }
    return true;
}
