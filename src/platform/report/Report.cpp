#include "platform/report/Report.h"

namespace report {

ReportError::ReportError(const QString& what)
    : std::runtime_error(what.toStdString()), message(what) {}

QString valueText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QString();
    return v.toString();
}

// ------------------------------------------------------------------ Control

Control& Control::font(const QString& windowsName, double points) {
    style.fontName = windowsName;
    style.fontSize = points;
    return *this;
}
Control& Control::size(double points) { style.fontSize = points; return *this; }
Control& Control::bold(bool on) { style.bold = on; return *this; }
Control& Control::align(HAlign a) { style.align = a; return *this; }
Control& Control::valign(VAlign v) { style.valign = v; return *this; }
Control& Control::back(const QColor& c) { style.backColor = c; return *this; }
Control& Control::vertical(bool on) { style.vertical = on; return *this; }
Control& Control::wrap(bool on) { style.wordWrap = on; return *this; }
Control& Control::shrinkToFit(bool on) { style.shrinkToFit = on; return *this; }
Control& Control::weight(int w) { lineWeight = w; return *this; }
Control& Control::dashed() { lineStyle = LineStyle::Dash; return *this; }
Control& Control::fill(const QColor& c) { fillColor = c; return *this; }
Control& Control::setText(const QString& t) { text = t; return *this; }

// ------------------------------------------------------------------ Section

Section::Section(Layout* owner, SectionKind k, const QString& n, int h)
    : kind(k), name(n), height(h), owner_(owner) {}

Control& Section::add(ControlKind kind, const QString& name) {
    if (owner_->findControl(name))
        throw ReportError(QStringLiteral("control %1 declared twice").arg(name));
    auto c = std::make_unique<Control>();
    c->kind = kind;
    c->name = name;
    c->style = owner_->defaultStyle;
    controls_.push_back(std::move(c));
    return *controls_.back();
}

namespace {

Control& placed(Control& c, int left, int top, int width, int height) {
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    return c;
}

}  // namespace

Control& Section::label(const QString& name, int left, int top, int width, int height,
                        const QString& caption) {
    Control& c = placed(add(ControlKind::Label, name), left, top, width, height);
    c.text = caption;
    return c;
}

Control& Section::field(const QString& name, int left, int top, int width, int height,
                        const QString& column) {
    Control& c = placed(add(ControlKind::Field, name), left, top, width, height);
    c.dataField = column;
    return c;
}

Control& Section::line(const QString& name, int x1, int y1, int x2, int y2) {
    Control& c = add(ControlKind::Line, name);
    c.left = x1; c.top = y1; c.x2 = x2; c.y2 = y2;
    return c;
}

Control& Section::box(const QString& name, int left, int top, int width, int height) {
    return placed(add(ControlKind::Box, name), left, top, width, height);
}

Control& Section::pageNumber(const QString& name, int left, int top, int width, int height) {
    Control& c = field(name, left, top, width, height);
    c.special = Special::PageNumber;
    return c;
}

Control& Section::pageCount(const QString& name, int left, int top, int width, int height) {
    Control& c = field(name, left, top, width, height);
    c.special = Special::PageCount;
    return c;
}

Control* Section::find(const QString& name) const {
    for (const auto& c : controls_)
        if (c->name == name) return c.get();
    return nullptr;
}

Control& Section::operator[](const QString& name) const {
    if (Control* c = find(name)) return *c;
    throw ReportError(QStringLiteral("no control %1 in section %2").arg(name, this->name));
}

// ------------------------------------------------------------------ Layout

Layout::Layout(const QString& n) : name(n) {}
Layout::~Layout() = default;

void Layout::addDataControl(const QString& controlName) {
    bound_ = true;
    dataControl.name = controlName;
}

Section& Layout::pageHeader(int height, const QString& n) {
    pageHeader_ = std::make_unique<Section>(this, SectionKind::PageHeader, n, height);
    return *pageHeader_;
}

Section& Layout::detail(int height, const QString& n) {
    detail_ = std::make_unique<Section>(this, SectionKind::Detail, n, height);
    return *detail_;
}

Section& Layout::pageFooter(int height, const QString& n) {
    pageFooter_ = std::make_unique<Section>(this, SectionKind::PageFooter, n, height);
    return *pageFooter_;
}

Layout::Group Layout::addGroup(const QString& headerName, int headerHeight,
                               const QString& footerName, int footerHeight) {
    groupSections_.push_back(
        std::make_unique<Section>(this, SectionKind::GroupHeader, headerName, headerHeight));
    Section* h = groupSections_.back().get();
    groupSections_.push_back(
        std::make_unique<Section>(this, SectionKind::GroupFooter, footerName, footerHeight));
    Section* f = groupSections_.back().get();
    groups_.push_back({h, f});
    return groups_.back();
}

std::vector<Section*> Layout::sections() const {
    std::vector<Section*> out;
    if (pageHeader_) out.push_back(pageHeader_.get());
    for (const Group& g : groups_) out.push_back(g.header);
    if (detail_) out.push_back(detail_.get());
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) out.push_back(it->footer);
    if (pageFooter_) out.push_back(pageFooter_.get());
    return out;
}

Control* Layout::findControl(const QString& n) const {
    for (Section* s : sections())
        if (Control* c = s->find(n)) return c;
    return nullptr;
}

Control& Layout::control(const QString& n) const {
    if (Control* c = findControl(n)) return *c;
    throw ReportError(QStringLiteral("no control %1 in layout %2").arg(n, name));
}

Control& Layout::makerImprint(Section& s, const QString& n, int left, int top, int width,
                              int height) {
    Control& c = s.label(n, left, top, width, height);
    c.style.fontSize = 9;
    imprint_ = &c;
    return c;
}

int Layout::paperWidth() const {
    return orientation == Orientation::Portrait ? A4Width : A4Height;
}

int Layout::paperHeight() const {
    return orientation == Orientation::Portrait ? A4Height : A4Width;
}

int Layout::effectiveMarginLeft() const {
    if (marginLeft >= 0) return marginLeft;
    return qMax(0, (paperWidth() - printWidth) / 2);
}

// ------------------------------------------------------------------ the pass

namespace detail {

// The values of one row, by lower-case column name.
struct RowValues {
    const QHash<QString, int>* index = nullptr;
    const QVector<QVariant>* row = nullptr;     // bound
    QHash<QString, QVariant> unbound;           // unbound: what FetchData set

    QVariant value(const QString& column) const {
        const QString key = column.toLower();
        if (row) {
            auto it = index->constFind(key);
            return it == index->constEnd() ? QVariant() : row->at(*it);
        }
        return unbound.value(key);
    }
};

struct Pass {
    Layout& L;
    Document& doc;
    const DataSet* data;
    QHash<QString, int> index;
    QHash<const Section*, int> shapeOf;
    // The bound fields of each section with their column, resolved once per
    // run instead of by name for every field of every row.
    struct Binding {
        Control* control;
        QString key;     // the column in lower case (unbound layouts)
        int column;      // its place in the data set's rows; -1 when absent
    };
    QHash<const Section*, QVector<Binding>> bindings;

    RowValues cur;          // the row the section being placed prints
    RowValues lastOnPage;   // the row of the last section placed on the page
    bool havePage = false;
    int y = 0;
    int bodyBottom = 0;
    bool pageHasBody = false;
    bool pendingBreak = false;
    int openGroups = 0;     // groups 0..openGroups-1 are open

    Pass(Layout& l, Document& d, const DataSet* ds) : L(l), doc(d), data(ds) {}

    void snapshotShapes() {
        for (Section* s : L.sections()) {
            SectionShape shape;
            shape.name = s->name;
            shape.kind = s->kind;
            shape.height = s->height;
            for (const auto& c : s->controls()) {
                ControlShape cs{c->kind, c->name, c->left, c->top, c->width, c->height,
                                c->x2, c->y2, c->style, c->lineWeight, c->lineStyle,
                                c->lineColor, c->fillColor, c->special,
                                c->isText() ? shape.textCount++ : -1};
                shape.controls.push_back(cs);
            }
            shapeOf.insert(s, int(doc.sections.size()));
            doc.sections.push_back(std::move(shape));
        }
    }

    void checkColumns() {
        if (!data) return;
        for (int i = 0; i < data->columns.size(); ++i)
            index.insert(data->columns.at(i).toLower(), i);
        auto need = [this](const QString& column, const QString& user) {
            if (!column.isEmpty() && !index.contains(column.toLower()))
                throw ReportError(QStringLiteral("%1: no column %2 for %3").arg(L.name, column, user));
        };
        for (Section* s : L.sections())
            for (const auto& c : s->controls()) need(c->dataField, c->name);
        for (const auto& g : L.groups()) need(g.header->groupKey, g.header->name);
    }

    void bindFields() {
        for (Section* s : L.sections()) {
            QVector<Binding>& list = bindings[s];
            for (const auto& c : s->controls())
                if (c->kind == ControlKind::Field && !c->dataField.isEmpty()) {
                    const QString key = c->dataField.toLower();
                    list.append({c.get(), key, index.value(key, -1)});
                }
        }
    }

    void fill(Section& s) {
        for (const Binding& b : bindings[&s]) {
            if (cur.row)
                b.control->text = b.column < 0 ? QString() : valueText(cur.row->at(b.column));
            else
                b.control->text = valueText(cur.unbound.value(b.key));
        }
    }

    void record(Section& s) {
        const SectionShape& shape = doc.sections[shapeOf.value(&s)];
        Band b;
        b.section = shapeOf.value(&s);
        b.top = y;
        b.texts.reserve(shape.textCount);
        const auto& controls = s.controls();
        for (size_t i = 0; i < controls.size(); ++i) {
            const Control& c = *controls[i];
            if (c.isText())
                b.texts.push_back(c.special == Special::PageNumber
                                      ? QString::number(doc.pages.size())
                                      : c.text);
            if (!c.visible) {
                if (b.hidden.isEmpty()) b.hidden.fill(false, int(controls.size()));
                b.hidden[int(i)] = true;
            }
        }
        doc.pages.last().bands.push_back(std::move(b));
    }

    // Fills, formats and (unless Format hid it) prints a section at y.
    bool print(Section& s) {
        fill(s);
        if (s.format) s.format();
        if (!s.visible) return false;
        record(s);
        y += s.height;
        return true;
    }

    void startPage() {
        doc.pages.push_back(Page());
        havePage = true;
        pageHasBody = false;
        y = L.marginTop;
        bodyBottom = L.paperHeight() - L.marginBottom -
                     (L.pageFooterSection() ? L.pageFooterSection()->height : 0);
        if (Section* ph = L.pageHeaderSection()) print(*ph);
        for (int g = 0; g < openGroups; ++g) {
            Section& h = *L.groups()[g].header;
            if (h.repeatOnEveryPage) print(h);
        }
    }

    void endPage() {
        if (Section* pf = L.pageFooterSection()) {
            RowValues keep = cur;
            cur = lastOnPage;
            y = bodyBottom;
            print(*pf);
            cur = keep;
        }
        havePage = false;
    }

    // Places a body section: a new page first when one is pending, when the
    // section asks for it or when it does not fit below what the page holds.
    void place(Section& s) {
        if (!havePage) startPage();
        bool brk = pageHasBody && (pendingBreak || s.newPageBefore || y + s.height > bodyBottom);
        pendingBreak = false;
        if (brk) {
            endPage();
            startPage();
        }
        if (print(s)) {
            pageHasBody = true;
            lastOnPage = cur;
        }
        if (s.newPageAfter) pendingBreak = true;
    }

    QString keyText(const RowValues& r, int g) const {
        const QString& key = L.groups()[g].header->groupKey;
        return key.isEmpty() ? QString() : valueText(r.value(key));
    }

    void closeGroups(int downTo) {
        while (openGroups > downTo) {
            --openGroups;
            place(*L.groups()[openGroups].footer);
        }
    }

    void openGroupsFrom(int level) {
        const int n = int(L.groups().size());
        for (int g = level; g < n; ++g) {
            place(*L.groups()[g].header);
            openGroups = g + 1;
        }
    }

    void row(const RowValues& prev, bool first) {
        const int n = int(L.groups().size());
        int level = n;
        if (first) {
            level = 0;
        } else {
            for (int g = 0; g < n; ++g)
                if (keyText(cur, g) != keyText(prev, g)) {
                    level = g;
                    break;
                }
        }
        if (!first && level < n) {
            RowValues keep = cur;
            cur = prev;
            closeGroups(level);
            cur = keep;
        }
        openGroupsFrom(level);
        if (Section* d = L.detailSection()) place(*d);
    }

    void run() {
        snapshotShapes();
        checkColumns();
        bindFields();
        cur.index = &index;
        lastOnPage.index = &index;
        L.ReportStart();
        RowValues prev;
        prev.index = &index;
        bool first = true;
        if (L.isBound()) {
            if (data) {
                for (const auto& r : data->rows) {
                    cur.row = &r;
                    row(prev, first);
                    prev = cur;
                    first = false;
                }
            }
        } else {
            for (;;) {
                cur.unbound.clear();
                bool eof = false;
                L.FetchData(eof);
                if (eof) break;
                row(prev, first);
                prev = cur;
                first = false;
            }
        }
        if (first) {
            // No row: the groups without a key still print their header and
            // footer once (a list with its headings and no lines).
            for (const auto& g : L.groups()) {
                if (!g.header->groupKey.isEmpty()) break;
                place(*g.header);
                ++openGroups;
            }
        } else {
            cur = prev;
        }
        closeGroups(0);
        if (!havePage) startPage();
        endPage();
        L.ReportEnd();
    }
};

}  // namespace detail

QVariant Layout::value(const QString& column) const {
    return pass_ ? pass_->cur.value(column) : QVariant();
}

void Layout::setValue(const QString& column, const QVariant& v) {
    if (pass_) pass_->cur.unbound.insert(column.toLower(), v);
}

Document layOut(Layout& layout, const DataSet* rows) {
    Document doc;
    doc.title = layout.name;
    doc.orientation = layout.orientation;
    doc.paperWidth = layout.paperWidth();
    doc.paperHeight = layout.paperHeight();
    detail::Pass pass(layout, doc, rows);
    doc.marginLeft = layout.effectiveMarginLeft();
    layout.pass_ = &pass;
    try {
        pass.run();
    } catch (...) {
        layout.pass_ = nullptr;
        throw;
    }
    layout.pass_ = nullptr;
    return doc;
}

}  // namespace report
