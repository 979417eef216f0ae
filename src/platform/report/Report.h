#pragma once
// The banded report engine.
//
// A layout is a class per document: it declares its sections and controls in
// its constructor (positions and sizes in twips) and may answer the report
// events (ReportStart, FetchData, ReportEnd) and the Format event of each
// section. `layOut` runs a layout over its rows and produces a Document: per
// page, the section instances placed on it with the texts and visibility their
// controls had when they were printed. The Document holds no pictures; it is
// drawn on demand (Render.h).

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

namespace report {

// A4 in twips (1440 a inch, 567 a centimetre).
constexpr int A4Width = 11904;
constexpr int A4Height = 16838;

enum class Orientation { Portrait, Landscape };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class LineStyle { Solid, Dash, Dot };
enum class ControlKind { Label, Field, Line, Box };
// Fields whose text the engine supplies.
enum class Special { None, PageNumber, PageCount };
enum class SectionKind { PageHeader, GroupHeader, Detail, GroupFooter, PageFooter };

// A failure of the report itself (a control or column that is not there).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& what);
    QString message;
};

struct TextStyle {
    QString fontName = QStringLiteral("ＭＳ Ｐゴシック");   // the Windows name
    double fontSize = 10;                                   // points, fractions allowed
    bool bold = false;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wordWrap = true;     // long text wraps inside the box (and is clipped to it)
    // One line whatever its length: a text wider than its box is set in a
    // smaller size until it fits, never broken (numbers, shares, codes).
    bool shrinkToFit = false;
    bool vertical = false;    // characters stacked top to bottom
    QColor foreColor = Qt::black;
    QColor backColor;         // invalid: transparent
};

class Section;

class Control {
public:
    ControlKind kind = ControlKind::Label;
    QString name;
    // Labels, fields and boxes: the box. Lines: (left, top) to (x2, y2).
    int left = 0, top = 0, width = 0, height = 0;
    int x2 = 0, y2 = 0;
    QString text;        // a label's caption, a field's current text
    QString dataField;   // the column a field is bound to (empty: unbound)
    Special special = Special::None;
    TextStyle style;
    int lineWeight = 1;  // lines and box borders
    LineStyle lineStyle = LineStyle::Solid;
    QColor lineColor = Qt::black;
    QColor fillColor;    // boxes; invalid: not filled
    bool visible = true;

    bool isText() const { return kind == ControlKind::Label || kind == ControlKind::Field; }

    // Declaration helpers, chained after Section::label/field/line/box.
    Control& font(const QString& windowsName, double points);
    Control& size(double points);
    Control& bold(bool on = true);
    Control& align(HAlign a);
    Control& valign(VAlign v);
    Control& middle() { return valign(VAlign::Middle); }
    Control& back(const QColor& c);
    Control& vertical(bool on = true);
    Control& wrap(bool on);
    Control& shrinkToFit(bool on = true);
    Control& weight(int w);
    Control& dashed();
    Control& fill(const QColor& c);
    Control& setText(const QString& t);
};

class Layout;

class Section {
public:
    Section(Layout* owner, SectionKind kind, const QString& name, int height);
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    SectionKind kind;
    QString name;
    int height;
    // Group headers: the column whose text change starts a new group (empty:
    // one group spans all rows), whether a group starts on a new page and
    // whether its header is printed again at the top of every page.
    QString groupKey;
    bool newPageBefore = false;
    // A new page follows this section (when anything follows at all).
    bool newPageAfter = false;
    bool repeatOnEveryPage = false;
    // Format may hide the section instance it is formatting.
    bool visible = true;
    // Runs once per printed instance, after the bound fields were filled.
    std::function<void()> format;

    Control& label(const QString& name, int left, int top, int width, int height,
                   const QString& caption = QString());
    Control& field(const QString& name, int left, int top, int width, int height,
                   const QString& column = QString());
    Control& line(const QString& name, int x1, int y1, int x2, int y2);
    Control& box(const QString& name, int left, int top, int width, int height);
    Control& pageNumber(const QString& name, int left, int top, int width, int height);
    Control& pageCount(const QString& name, int left, int top, int width, int height);

    Control* find(const QString& name) const;
    Control& operator[](const QString& name) const;
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

private:
    Control& add(ControlKind kind, const QString& name);
    Layout* owner_;
    std::vector<std::unique_ptr<Control>> controls_;
};

// Texts one after the other in one buffer, each known by where it starts
// and how long it is: a page or a data set of 100,000 rows holds its texts
// in a few large blocks instead of a block per text.
class TextStore {
public:
    struct Span {
        quint32 start = 0, size = 0;
    };
    Span append(QStringView text);
    // A text given in UTF-8, decoded straight into the buffer.
    Span appendUtf8(const char* utf8, qsizetype bytes);
    QStringView view(Span s) const { return QStringView(chars_.get() + s.start, qsizetype(s.size)); }
    // Takes back the text appended last.
    void dropLast(Span s) { size_ -= s.size; }

private:
    char16_t* reserve(size_t more);
    std::unique_ptr<char16_t[]> chars_;
    size_t size_ = 0, capacity_ = 0;
};

// Rows of a bound layout: column names and the rows in the source's order.
// Each value is kept once, as the text it prints as (Null as ""), with the
// kind of value the database gave; a value that repeats the one above it
// in its column shares its text.
class DataSet {
public:
    enum class Kind : quint8 { Null, Integer, Real, Text };

    QStringList columns;

    int rowCount() const { return rows_; }
    // The printed text of a value, valid while the data set lives.
    QStringView text(int row, int column) const { return texts_.view(cells_[cell(row, column)]); }
    Kind kind(int row, int column) const { return kinds_[cell(row, column)]; }
    // The value as the database gave it (Null, a number or a text).
    QVariant value(int row, int column) const;

    // Adds a row of values (as many as there are columns).
    void addRow(const QVector<QVariant>& values);
    // Adds the values of a row one by one, then ends it: a text given in
    // UTF-8; a number with the text it prints as.
    void addUtf8(const char* utf8, qsizetype bytes);
    void addValue(Kind kind, QStringView text);
    void endRow() { ++rows_; }

private:
    size_t cell(int row, int column) const { return size_t(row) * size_t(columns.size()) + size_t(column); }
    TextStore texts_;
    std::vector<TextStore::Span> cells_;
    std::vector<Kind> kinds_;
    int rows_ = 0;
};

namespace detail { struct Pass; }
class Document;
class Layout;
Document layOut(Layout& layout, const DataSet* rows);

class Layout {
public:
    explicit Layout(const QString& name);
    virtual ~Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    QString name;          // the document's name, also the preview's title
    Orientation orientation = Orientation::Portrait;
    int printWidth = 11625;
    // Place of the print area on the paper. A negative left margin centres
    // the print width on the paper.
    int marginLeft = -1;
    int marginTop = 72;
    int marginBottom = 72;
    // What new labels and fields start with.
    TextStyle defaultStyle;

    // The data control of a bound layout: the launch sets both before
    // every showing. A layout without one is unbound and feeds itself
    // through FetchData.
    struct DataControl {
        QString name;
        QString databaseName;
        QString recordSource;
    };
    void addDataControl(const QString& controlName = QStringLiteral("DAODataControl1"));
    bool isBound() const { return bound_; }
    DataControl dataControl;

    // ---- sections, in printing order whatever the order of declaration ----
    Section& pageHeader(int height, const QString& name = QStringLiteral("PageHeader"));
    Section& detail(int height, const QString& name = QStringLiteral("Detail"));
    Section& pageFooter(int height, const QString& name = QStringLiteral("PageFooter"));
    // Nested groups: the first declared is the outermost.
    struct Group {
        Section* header;
        Section* footer;
    };
    Group addGroup(const QString& headerName, int headerHeight,
                   const QString& footerName, int footerHeight);

    Section* pageHeaderSection() const { return pageHeader_.get(); }
    Section* detailSection() const { return detail_.get(); }
    Section* pageFooterSection() const { return pageFooter_.get(); }
    const std::vector<Group>& groups() const { return groups_; }
    // Every section in printing order.
    std::vector<Section*> sections() const;

    // A control of any section by name; ReportError when there is none.
    Control& control(const QString& name) const;
    Control* findControl(const QString& name) const;

    // The small label that carries the maker's imprint.
    Control& makerImprint(Section& s, const QString& name, int left, int top, int width,
                          int height);
    Control* imprintControl() const { return imprint_; }

    int paperWidth() const;
    int paperHeight() const;
    int effectiveMarginLeft() const;

    // ---- during a run (for event code) ----
    // Value of a column of the row being printed (Null when none).
    QVariant value(const QString& column) const;
    // Unbound layouts: hands the engine the value of a column of the row
    // FetchData is supplying (bound fields and group keys read it).
    void setValue(const QString& column, const QVariant& v);

protected:
    virtual void ReportStart() {}
    // Unbound layouts: set eof to true when there is no further row.
    virtual void FetchData(bool& eof) { eof = true; }
    virtual void ReportEnd() {}

private:
    friend struct detail::Pass;
    friend class Section;
    friend Document layOut(Layout& layout, const DataSet* rows);
    bool bound_ = false;
    std::unique_ptr<Section> pageHeader_, detail_, pageFooter_;
    std::vector<std::unique_ptr<Section>> groupSections_;
    std::vector<Group> groups_;
    Control* imprint_ = nullptr;
    detail::Pass* pass_ = nullptr;
};

// ---------------------------------------------------------------- the page model

struct ControlShape {
    ControlKind kind;
    QString name;
    int left, top, width, height, x2, y2;
    TextStyle style;
    int lineWeight;
    LineStyle lineStyle;
    QColor lineColor;
    QColor fillColor;
    Special special;
    int textSlot;   // which of the band's texts, -1 for lines and boxes
};

struct SectionShape {
    QString name;
    SectionKind kind;
    int height;
    std::vector<ControlShape> controls;
    int textCount = 0;
};

// One printed instance of a section. Its texts and the controls it hid are
// kept by the document (Document::bandText, Document::isHidden).
struct Band {
    int section;                // index into Document::sections
    int top;                    // twips from the top of the paper
    quint32 texts;              // where the band's text ids start in the document
    quint32 hidden;             // where its hidden flags start; NoneHidden when every control shows
    static constexpr quint32 NoneHidden = 0xFFFFFFFFu;
};

// A line of laid-out text: where its baseline starts, in twips.
struct TextLine {
    QString text;
    double x = 0;
    double baseline = 0;
    double width = 0;
};

enum class PrimitiveKind { Text, Line, Box };

// What is drawn, in twips from the top left of the paper.
struct Primitive {
    PrimitiveKind kind;
    QString name;
    QString section;
    int left = 0, top = 0, width = 0, height = 0;   // text and box; lines: the two ends
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QString text;
    const TextStyle* style = nullptr;
    QVector<TextLine> lines;   // text laid out in its box; lines that do not fit are dropped
    double fontSize = 0;       // text: the size it is set in (below the style's when shrunk to fit)
    bool clipped = false;      // some of the text did not fit
    int lineWeight = 1;
    LineStyle lineStyle = LineStyle::Solid;
    QColor lineColor;
    QColor fillColor;
};

class Document {
public:
    Document();
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;

    QString title;
    Orientation orientation = Orientation::Portrait;
    int paperWidth = A4Width;
    int paperHeight = A4Height;
    int marginLeft = 0;     // where the print area starts across the paper
    std::vector<SectionShape> sections;

    int pageCount() const { return int(pageStarts_.size()); }
    // The section instances placed on a page, top to bottom.
    std::span<const Band> bands(int page) const;
    // The primitives of a page, text laid out into lines (computed on demand).
    QVector<Primitive> primitives(int page) const;
    // Names of the section instances of a page, top to bottom.
    QStringList sectionNames(int page) const;
    // Text of the nth instance on a page of a control, as printed ("" when hidden).
    QString text(int page, const QString& control, int nth = 0) const;
    // Texts of every instance of a control on a page, top to bottom.
    QStringList texts(int page, const QString& control) const;
    // The text a band shows for one of its controls (page number and count resolved).
    QString bandText(const Band& band, const ControlShape& c) const;
    // Whether the band hid its control number `control` (in section order).
    bool isHidden(const Band& band, int control) const {
        return band.hidden != Band::NoneHidden && hidden_[band.hidden + quint32(control)];
    }

private:
    friend struct detail::Pass;
    // The pages laid out: each a run of bands, the bands' texts as ids of a
    // store where a text repeated from one band to the next (a caption, a
    // value that stays the same) is kept once.
    std::vector<quint32> pageStarts_;   // the first band of each page
    std::vector<Band> bands_;
    std::vector<quint32> textIds_;      // per band and text control
    std::vector<TextStore::Span> texts_;   // per text id
    TextStore store_;
    std::vector<bool> hidden_;
    QStringView storedText(quint32 id) const { return store_.view(texts_[id]); }

    struct FontCache;
    mutable std::unique_ptr<FontCache> fonts_;
    void layoutText(Primitive& p) const;
};

// Runs the layout: ReportStart, the rows (the data set for a bound layout,
// FetchData for an unbound one), ReportEnd. A bound layout given no data set
// prints no rows.
Document layOut(Layout& layout, const DataSet* rows);

// The text a value prints as: Null as "".
QString valueText(const QVariant& v);

}  // namespace report
