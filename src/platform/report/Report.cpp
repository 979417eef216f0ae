/*
 * Runs a banded layout over its rows and records which section instances land on which page, with
 * the texts and visibility their controls had at that moment. A layout first declares sections and
 * controls; `layOut` then builds a `Pass`, which freezes the shapes, resolves the columns, and
 * feeds rows through group handling to `place`, the step that decides page breaks. From there
 * `print` fills the bound fields, runs the section's Format code and records a band in the
 * `Document`. The controls' own `text` and `visible` members are the state shared between the
 * engine and the event code. Printed texts go into a `TextStore`, the same kind of buffer a
 * `DataSet` keeps its values in, and are referred to by offset and length.
 */
#include "platform/report/Report.h"

#include <QStringDecoder>
#include <algorithm>

namespace report {

// The text is kept twice: as UTF-8 for what(), and as the QString itself in `message`, which needs
// no decoding to be displayed.
ReportError::ReportError(const QString& what)
    : std::runtime_error(what.toStdString()), message(what) {}

QString valueText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QString();
    return v.toString();
}

// ------------------------------------------------------------------ TextStore

char16_t* TextStore::reserve(size_t more) {
    // Growth moves the buffer, so a pointer or view taken earlier is dead after this call, while
    // spans stay good because they are offsets. Doubling keeps the number of copies low: with 4000
    // of 4096 units used and 200 more wanted, the new capacity is max(8192, 4200, 4096) = 8192.
    if (size_ + more > capacity_) {
        const size_t cap = std::max({capacity_ * 2, size_ + more, size_t(4096)});
        std::unique_ptr<char16_t[]> grown(new char16_t[cap]);
        if (size_) std::copy(chars_.get(), chars_.get() + size_, grown.get());
        chars_ = std::move(grown);
        capacity_ = cap;
    }
    // Room is handed out but not counted: the caller writes here and then raises `size_` by what
    // it really used.
    return chars_.get() + size_;
}

TextStore::Span TextStore::append(QStringView text) {
    // `text` must not be a view into this same store, since reserving may free the buffer it
    // points to before the copy is made.
    char16_t* at = reserve(size_t(text.size()));
    std::copy(text.utf16(), text.utf16() + text.size(), at);
    const Span s{quint32(size_), quint32(text.size())};
    size_ += size_t(text.size());
    return s;
}

TextStore::Span TextStore::appendUtf8(const char* utf8, qsizetype bytes) {
    // A UTF-8 text takes at most as many UTF-16 units as it has bytes.
    char16_t* begin = reserve(size_t(bytes));
    const Span s{quint32(size_), 0};
    // Well-formed text of one to three bytes a character (the kana and
    // kanji of names and places) is decoded here; any other text whole by
    // Qt, as QString::fromUtf8 reads it (a byte order mark at its start
    // dropped, wrong bytes replaced).
    const uchar* in = reinterpret_cast<const uchar*>(utf8);
    // Example: the bytes E3 81 82 give (3 << 12) | (1 << 6) | 2 = 0x3042. Lead bytes C0, C1, E0
    // and ED are left out of the ranges below because they can start overlong forms or surrogates,
    // and EF because it starts the byte order mark; such texts go to Qt.
    qsizetype i = 0;
    char16_t* end = begin;
    while (i < bytes) {
        const uchar c = in[i];
        if (c < 0x80) {
            *end++ = c;
            ++i;
        } else if (c >= 0xE1 && c <= 0xEC && i + 2 < bytes && (in[i + 1] & 0xC0) == 0x80 && (in[i + 2] & 0xC0) == 0x80) {
            *end++ = char16_t(((c & 0x0F) << 12) | ((in[i + 1] & 0x3F) << 6) | (in[i + 2] & 0x3F));
            i += 3;
        } else if (c >= 0xC2 && c <= 0xDF && i + 1 < bytes && (in[i + 1] & 0xC0) == 0x80) {
            *end++ = char16_t(((c & 0x1F) << 6) | (in[i + 1] & 0x3F));
            i += 2;
        } else {
            break;
        }
    }
    // Reached when the loop stopped early. Qt decodes the text again from its first byte and
    // overwrites what the loop had written at `begin`, so the result never mixes the two decoders.
    if (i < bytes) {
        // One decoder per thread is reused for all calls; being stateless, it carries no half-read
        // character from one text into the next.
        static thread_local QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        end = reinterpret_cast<char16_t*>(
            decode.appendToBuffer(reinterpret_cast<QChar*>(begin), QByteArrayView(utf8, bytes)));
    }
    // The units really written are counted here, which may be fewer than were reserved: three
    // bytes of one kana take one unit.
    size_ += size_t(end - begin);
    return {s.start, quint32(end - begin)};
}

// ------------------------------------------------------------------ DataSet

QVariant DataSet::value(int row, int column) const {
    // The number is parsed back from its printed text, so an Int given to `addRow` returns as a
    // 64-bit integer.
    const QStringView t = text(row, column);
    switch (kind(row, column)) {
    case Kind::Null: return QVariant();
    case Kind::Integer: return QVariant(t.toLongLong());
    case Kind::Real: return QVariant(t.toDouble());
    case Kind::Text: break;
    }
    return QVariant(t.toString());
}

void DataSet::addValue(Kind kind, QStringView text) {
    // `cells_` and `kinds_` grow in step, as one index serves both. The index is computed from row
    // and column, so a row must bring exactly one value per column.
    cells_.push_back(texts_.append(text));
    kinds_.push_back(kind);
}

void DataSet::addUtf8(const char* utf8, qsizetype bytes) {
    TextStore::Span span = texts_.appendUtf8(utf8, bytes);
    // A long text the same as the row above (a letter's stock phrase, an
    // owner's address on each of their parcels) is kept once.
    constexpr quint32 KeptOnceFrom = 12;
    // The new value will take index `cells_.size()`, so the same column one row up lies one row's
    // width before it: with 5 columns, the value at index 11 is compared with index 6. On the
    // first row the subtraction can wrap round, which is why `rows_ > 0` is tested before `above`
    // is used.
    const size_t above = cells_.size() - size_t(columns.size());
    if (span.size >= KeptOnceFrom && rows_ > 0 && kinds_[above] == Kind::Text && cells_[above].size == span.size &&
        texts_.view(cells_[above]) == texts_.view(span)) {
        // The copy just appended is still the last thing in the store, so shrinking the size takes
        // it back. This has to happen before anything else is appended. As the cell then shares
        // the span above, a run of equal rows keeps pointing to the first one's text.
        texts_.dropLast(span);
        span = cells_[above];
    }
    cells_.push_back(span);
    kinds_.push_back(Kind::Text);
}

void DataSet::addRow(const QVector<QVariant>& values) {
    for (const QVariant& v : values) {
        // Types other than the ones tested below, such as a bool or a date, stay Text and come
        // back from `value` as strings.
        Kind k = Kind::Text;
        if (!v.isValid() || v.isNull()) k = Kind::Null;
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) k = Kind::Integer;
        else if (v.typeId() == QMetaType::Double) k = Kind::Real;
        addValue(k, valueText(v));
    }
    endRow();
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
    // Names are unique across the whole layout, not just within the section, because
    // `Layout::control` looks a control up by name alone.
    if (owner_->findControl(name))
        throw ReportError(QStringLiteral("control %1 declared twice").arg(name));
    auto c = std::make_unique<Control>();
    c->kind = kind;
    c->name = name;
    // The default style is copied, so a later change of `defaultStyle` affects only controls added
    // after it.
    c->style = owner_->defaultStyle;
    // Controls are held by pointer, so the reference returned here stays valid when the vector
    // grows.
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
    // A line keeps its first end in `left` and `top` and its second in `x2` and `y2`; its width
    // and height stay 0.
    c.left = x1; c.top = y1; c.x2 = x2; c.y2 = y2;
    return c;
}

Control& Section::box(const QString& name, int left, int top, int width, int height) {
    return placed(add(ControlKind::Box, name), left, top, width, height);
}

Control& Section::pageNumber(const QString& name, int left, int top, int width, int height) {
    // No column is given, so `fill` leaves the field alone; `record` puts in the number of the
    // current page instead.
    Control& c = field(name, left, top, width, height);
    c.special = Special::PageNumber;
    return c;
}

Control& Section::pageCount(const QString& name, int left, int top, int width, int height) {
    // The total is unknown while pages are still being laid out, so the run only marks the field,
    // and the count is resolved when the document is read.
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
    // From here on the layout takes its rows from the data set passed to `layOut`, and FetchData
    // is not called.
    bound_ = true;
    dataControl.name = controlName;
}

Section& Layout::pageHeader(int height, const QString& n) {
    // Calling this again replaces the section and destroys the earlier one with its controls, so
    // references to those end there. The same holds for `detail` and `pageFooter`.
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
    // The sections are owned by `groupSections_`; `groups_` holds plain pointers to them, which
    // stay valid because the sections themselves do not move when the vector grows.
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
    // Headers run from the outermost group inwards and footers back outwards. With groups A and B
    // declared in that order: page header, A header, B header, detail, B footer, A footer, page
    // footer. A section's place in this list is also its index in the document.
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
    // One imprint is remembered per layout; a second call moves the pointer to the new label.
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
    // Portrait with the default print width gives (11904 - 11625) / 2 = 139 twips. A print area
    // wider than the paper starts at 0.
    return qMax(0, (paperWidth() - printWidth) / 2);
}

// ------------------------------------------------------------------ the pass

namespace detail {

// The row a section prints: a row of the data set (bound), or the values
// FetchData set (unbound), by lower-case column name.
struct RowValues {
    int row = -1;                               // bound: the row of the data set
    QHash<QString, QVariant> unbound;           // unbound: what FetchData set
};

// The working state of one `layOut` call. `order`, `bindings` and `textSlots` run parallel,
// indexed by the section's place in printing order, and are built once at the start, so sections
// and controls must not be added while the run is going on.
struct Pass {
    Layout& L;
    Document& doc;
    const DataSet* data;
    QHash<QString, int> index;
    // Per section (in printing order, the index of its shape in the
    // document): the bound fields with their column, resolved once per run
    // instead of by name for every field of every row.
    struct Binding {
        Control* control;
        QString key;     // the column in lower case (unbound layouts)
        int column;      // its place in the data set's rows; -1 when absent
    };
    std::vector<Section*> order;
    std::vector<QVector<Binding>> bindings;
    // Per group: its key's column in lower case and its place in the rows.
    struct Key {
        QString name;
        int column = -1;
    };
    std::vector<Key> keys;
    // Per section, its text controls with the id of the text the last
    // instance printed (a text that stays the same is stored once) and, for
    // a control the rows do not fill in place (a label, a field the print
    // or the event code sets), that text itself: a text that is still that
    // string (held here, so never changed in place) needs no comparing.
    struct Slot {
        const Control* control;
        bool filled;   // bound to a column: its text is rewritten in place row by row
        quint32 last;
        QString seen;
    };
    std::vector<std::vector<Slot>> textSlots;

    RowValues cur;          // the row the section being placed prints
    RowValues lastOnPage;   // the row of the last section placed on the page
    bool havePage = false;
    int y = 0;
    // The lowest point a body section may reach; the page footer starts here.
    int bodyBottom = 0;
    // Whether a body section has been printed on this page. Page headers and repeated group
    // headers do not count, otherwise a section too tall for a page would break again and again
    // without being placed.
    bool pageHasBody = false;
    bool pendingBreak = false;
    int openGroups = 0;     // groups 0..openGroups-1 are open

    Pass(Layout& l, Document& d, const DataSet* ds) : L(l), doc(d), data(ds) {}

    int shapeOf(const Section& s) const {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == &s) return int(i);
        return -1;
    }

    void snapshotShapes() {
        // The shapes are copied before ReportStart runs. Positions, colours and styles changed by
        // event code therefore do not reach the document; a band records only texts and hidden
        // controls.
        order = L.sections();
        for (Section* s : order) {
            SectionShape shape;
            shape.name = s->name;
            shape.kind = s->kind;
            shape.height = s->height;
            for (const auto& c : s->controls()) {
                // Text controls are numbered as they come and others get -1: a label, a line and a
                // field get 0, -1 and 1, with `textCount` ending at 2. The slots built below
                // follow the same order, so the number finds the text within a band.
                ControlShape cs{c->kind, c->name, c->left, c->top, c->width, c->height,
                                c->x2, c->y2, c->style, c->lineWeight, c->lineStyle,
                                c->lineColor, c->fillColor, c->special,
                                c->isText() ? shape.textCount++ : -1};
                shape.controls.push_back(cs);
            }
            std::vector<Slot>& list = textSlots.emplace_back();
            for (const auto& c : s->controls())
                if (c->isText())
                    list.push_back({c.get(), c->kind == ControlKind::Field && !c->dataField.isEmpty(), NoText, QString()});
            doc.sections.push_back(std::move(shape));
        }
    }

    void checkColumns() {
        // Without a data set there are no columns to check against: fields of an unbound layout
        // are looked up by name when they are filled.
        if (!data) return;
        // Column names are matched without regard to case; of two that differ only in case, the
        // later one wins.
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

    // Needs `order` from `snapshotShapes` and `index` from `checkColumns`, so it runs after both.
    // Group keys are resolved here too, which means that changing a `groupKey` in ReportStart has
    // no effect on the run.
    void bindFields() {
        for (Section* s : order) {
            QVector<Binding>& list = bindings.emplace_back();
            for (const auto& c : s->controls())
                if (c->kind == ControlKind::Field && !c->dataField.isEmpty()) {
                    const QString key = c->dataField.toLower();
                    list.append({c.get(), key, index.value(key, -1)});
                }
        }
        for (const auto& g : L.groups()) {
            const QString key = g.header->groupKey.toLower();
            keys.push_back({key, key.isEmpty() ? -1 : index.value(key, -1)});
        }
    }

    QVariant value(const RowValues& r, const QString& column) const {
        const QString key = column.toLower();
        if (data && L.isBound()) {
            auto it = index.constFind(key);
            // Before the first row, for instance in ReportStart, `row` is still -1 and the value
            // is Null.
            return it == index.constEnd() || r.row < 0 ? QVariant() : data->value(r.row, *it);
        }
        return r.unbound.value(key);
    }

    // Sets a control's text to a value of the row, in place where it can.
    static void setText(QString& to, QStringView text) {
        // Leaving an equal text untouched avoids a write, which would make a shared string take
        // its own copy.
        if (to.size() == text.size() && QStringView(to) == text) return;
        to.resize(text.size());
        if (!text.isEmpty()) std::copy(text.begin(), text.end(), to.data());
    }

    void fill(int shape) {
        // Runs before Format, so event code sees the row's values and may replace them. Such a
        // replacement lasts for one instance of a bound field, as the next fill overwrites it; an
        // unbound field keeps its text until event code changes it.
        for (const Binding& b : bindings[size_t(shape)]) {
            if (L.isBound())
                setText(b.control->text, b.column < 0 || cur.row < 0 || !data ? QStringView()
                                                                             : data->text(cur.row, b.column));
            else
                b.control->text = valueText(cur.unbound.value(b.key));
        }
    }

    // Marks a slot that has not printed yet; it is no valid text id.
    static constexpr quint32 NoText = 0xFFFFFFFFu;

    // The id of a text in the document's store: the last one of the slot
    // when the text is the same, else a new one.
    quint32 storeText(Slot& slot, const QString& text) {
        if (slot.last != NoText) {
            // `seen` holds a reference to the string, so any write to the control's text makes a
            // separate copy first; still sharing means unchanged. Filled slots skip this, since
            // holding their string would force such a copy for each new row.
            if (!slot.filled && text.isSharedWith(slot.seen)) return slot.last;
            const TextStore::Span last = doc.texts_[slot.last];
            // Only the slot's last text is compared: the texts A, A, B, A are stored as ids 0, 0,
            // 1, 2.
            if (last.size == quint32(text.size()) && doc.store_.view(last) == text) return slot.last;
        }
        doc.texts_.push_back(doc.store_.append(text));
        slot.last = quint32(doc.texts_.size() - 1);
        if (!slot.filled) slot.seen = text;
        return slot.last;
    }

    void record(Section& s, int shape) {
        Band b;
        b.section = shape;
        b.top = y;
        b.texts = quint32(doc.textIds_.size());
        b.hidden = Band::NoneHidden;
        // Hidden controls get a text id as well, so that a control's text can be found at `texts`
        // plus its slot number.
        for (Slot& slot : textSlots[size_t(shape)]) {
            const Control& c = *slot.control;
            doc.textIds_.push_back(storeText(slot, c.special == Special::PageNumber ? pageNumberText() : c.text));
        }
        const auto& controls = s.controls();
        for (size_t i = 0; i < controls.size(); ++i) {
            if (controls[i]->visible) continue;
            // Flags are set aside only once a control turns out to be hidden, and then for all
            // controls of the section. With 20 flags stored and the third of 5 controls hidden,
            // `hidden` becomes 20, the list grows to 25 and flag 22 is set.
            if (b.hidden == Band::NoneHidden) {
                b.hidden = quint32(doc.hidden_.size());
                doc.hidden_.resize(doc.hidden_.size() + controls.size(), false);
            }
            doc.hidden_[b.hidden + i] = true;
        }
        doc.bands_.push_back(b);
    }

    // The number of the page being laid out, as printed.
    QString pageNumber;
    int pageNumberOf = -1;
    const QString& pageNumberText() {
        // `startPage` has already added the current page to the count, so the first page is number
        // 1.
        if (pageNumberOf != doc.pageCount()) {
            pageNumberOf = doc.pageCount();
            pageNumber = QString::number(pageNumberOf);
        }
        return pageNumber;
    }

    // Fills, formats and (unless Format hid it) prints a section at y.
    bool print(Section& s) {
        const int shape = shapeOf(s);
        fill(shape);
        // Format runs before `visible` is tested, so it gets its say on each instance, including
        // showing a section it hid the time before. A hidden instance leaves no band and takes no
        // height.
        if (s.format) s.format();
        if (!s.visible) return false;
        record(s, shape);
        y += s.height;
        return true;
    }

    void startPage() {
        // Must come before the headers are printed: their bands belong to this page, and its
        // number is taken from the page count.
        doc.pageStarts_.push_back(quint32(doc.bands_.size()));
        havePage = true;
        pageHasBody = false;
        y = L.marginTop;
        // Portrait with margins of 72 and a footer of 300 gives 16838 - 72 - 300 = 16466.
        bodyBottom = L.paperHeight() - L.marginBottom -
                     (L.pageFooterSection() ? L.pageFooterSection()->height : 0);
        if (Section* ph = L.pageHeaderSection()) print(*ph);
        // Only groups already open are repeated. When a group's own first header causes the new
        // page, that group is not counted yet, so its header is not printed twice.
        for (int g = 0; g < openGroups; ++g) {
            Section& h = *L.groups()[g].header;
            if (h.repeatOnEveryPage) print(h);
        }
    }

    void endPage() {
        if (Section* pf = L.pageFooterSection()) {
            // By now `cur` may be the row that did not fit. The footer should show the last row
            // placed on this page, so that row is put in for the printing and the current one is
            // restored afterwards.
            RowValues keep = std::move(cur);
            cur = lastOnPage;
            y = bodyBottom;
            print(*pf);
            cur = std::move(keep);
        }
        havePage = false;
    }

    // Places a body section: a new page first when one is pending, when the
    // section asks for it or when it does not fit below what the page holds.
    void place(Section& s) {
        if (!havePage) startPage();
        // A section that ends exactly at `bodyBottom` still fits: at y = 16300 with the limit
        // 16466, a height of 166 stays and 167 moves on. One taller than a whole page is printed
        // on a fresh page all the same. The decision is taken before Format runs, with the height
        // the section has at that point.
        bool brk = pageHasBody && (pendingBreak || s.newPageBefore || y + s.height > bodyBottom);
        pendingBreak = false;
        if (brk) {
            endPage();
            startPage();
        }
        if (print(s)) {
            pageHasBody = true;
            if (L.isBound()) lastOnPage.row = cur.row;
            else lastOnPage = cur;
        }
        // The break is only noted and carried out when another section is placed, so the report
        // does not end in an empty page.
        if (s.newPageAfter) pendingBreak = true;
    }

    bool sameKey(const RowValues& a, const RowValues& b, int g) const {
        const Key& k = keys[size_t(g)];
        // A group without a key does not change from row to row. Other keys are compared by their
        // printed text, so Null and an empty text belong to the same group.
        if (k.name.isEmpty()) return true;
        if (L.isBound()) {
            if (k.column < 0 || !data) return true;
            return (a.row < 0 ? QStringView() : data->text(a.row, k.column)) ==
                   (b.row < 0 ? QStringView() : data->text(b.row, k.column));
        }
        return valueText(a.unbound.value(k.name)) == valueText(b.unbound.value(k.name));
    }

    void closeGroups(int downTo) {
        while (openGroups > downTo) {
            // Lowered before the footer is placed: if the footer moves to a new page, the headers
            // of the outer groups are repeated there, but not that of the group being closed.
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

    void row(RowValues& prev, bool first) {
        const int n = int(L.groups().size());
        // `level` is the outermost group to restart, and `n` means none. A change in an outer
        // group restarts the inner ones even if their keys stay equal: with two groups, a new
        // outer key gives level 0, closing and reopening both, while a new inner key alone gives
        // 1.
        int level = n;
        if (first) {
            level = 0;
        } else {
            for (int g = 0; g < n; ++g)
                if (!sameKey(cur, prev, g)) {
                    level = g;
                    break;
                }
        }
        if (!first && level < n) {
            // The footers belong to the group that has just ended, so they are printed with the
            // previous row's values; the second swap brings the new row back for its headers and
            // detail.
            std::swap(cur, prev);
            closeGroups(level);
            std::swap(cur, prev);
        }
        openGroupsFrom(level);
        if (Section* d = L.detailSection()) place(*d);
    }

    void run() {
        // These three steps build on each other, and a missing column is reported before any event
        // code runs.
        snapshotShapes();
        checkColumns();
        bindFields();
        if (data && L.detailSection()) {
            // A band a row at least: room for them at once.
            const size_t rows = size_t(data->rowCount());
            // Only a reservation: 1000 rows reserve 1250 bands, the extra quarter being for
            // headers and footers, and the vectors still grow if that is not enough.
            doc.bands_.reserve(rows + rows / 4);
            doc.textIds_.reserve((rows + rows / 4) * size_t(doc.sections[size_t(shapeOf(*L.detailSection()))].textCount));
        }
        L.ReportStart();
        RowValues prev;
        bool first = true;
        if (L.isBound()) {
            if (data) {
                for (int r = 0; r < data->rowCount(); ++r) {
                    cur.row = r;
                    row(prev, first);
                    prev.row = r;
                    first = false;
                }
            }
        } else {
            for (;;) {
                // Cleared so that a column FetchData does not set for this row is Null instead of
                // keeping the value of the row before.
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
                // Stops at the first group with a key, since without rows there is no key value to
                // open it, nor the groups inside it.
                if (!g.header->groupKey.isEmpty()) break;
                place(*g.header);
                ++openGroups;
            }
        } else {
            // The last FetchData call cleared the values before reporting the end; the closing
            // footers need those of the last real row.
            cur = prev;
        }
        closeGroups(0);
        // Nothing may have been placed, for example with no rows and no groups. The document still
        // gets one page, with its page header and footer.
        if (!havePage) startPage();
        endPage();
        L.ReportEnd();
    }
};

}  // namespace detail

QVariant Layout::value(const QString& column) const {
    // Outside a run there is no row, so the value is Null.
    return pass_ ? pass_->value(pass_->cur, column) : QVariant();
}

void Layout::setValue(const QString& column, const QVariant& v) {
    // Outside a run the value is dropped. The name is stored in lower case, as bindings, keys and
    // `value` look it up that way.
    if (pass_) pass_->cur.unbound.insert(column.toLower(), v);
}

Document layOut(Layout& layout, const DataSet* rows) {
    Document doc;
    doc.title = layout.name;
    // Taken before ReportStart, so the orientation has to be settled by the time `layOut` is
    // called.
    doc.orientation = layout.orientation;
    doc.paperWidth = layout.paperWidth();
    doc.paperHeight = layout.paperHeight();
    detail::Pass pass(layout, doc, rows);
    doc.marginLeft = layout.effectiveMarginLeft();
    // Lets `value` and `setValue` reach the current row from event code. The pass is a local
    // object, so the pointer must be cleared on both ways out, including when a ReportError or an
    // exception from event code passes through.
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
