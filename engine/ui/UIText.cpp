#include "engine/ui/UIText.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/app/Static.h"
#include "engine/ui/RectTransform.h"

BD_REGISTER_TYPE(engine::TextAnchor)
BD_REGISTER_TYPE(engine::HorizontalWrapMode)
BD_REGISTER_TYPE(engine::VerticalWrapMode)
BD_REGISTER_TYPE(engine::UIText)

namespace engine {

void Reflect(EnumBuilder<TextAnchor>& e) {
    e.Value("UpperLeft", TextAnchor::UpperLeft)
        .Value("UpperCenter", TextAnchor::UpperCenter)
        .Value("UpperRight", TextAnchor::UpperRight)
        .Value("MiddleLeft", TextAnchor::MiddleLeft)
        .Value("MiddleCenter", TextAnchor::MiddleCenter)
        .Value("MiddleRight", TextAnchor::MiddleRight)
        .Value("LowerLeft", TextAnchor::LowerLeft)
        .Value("LowerCenter", TextAnchor::LowerCenter)
        .Value("LowerRight", TextAnchor::LowerRight);
}
void Reflect(EnumBuilder<HorizontalWrapMode>& e) {
    e.Value("Wrap", HorizontalWrapMode::Wrap).Value("Overflow", HorizontalWrapMode::Overflow);
}
void Reflect(EnumBuilder<VerticalWrapMode>& e) {
    e.Value("Truncate", VerticalWrapMode::Truncate).Value("Overflow", VerticalWrapMode::Overflow);
}

void UIText::Reflect(TypeBuilder<UIText>& type) {
    type.Base<Graphic>()
        .Field("text", &UIText::m_Text, Protected | SerializeField)
        .Field("m_FontSize", &UIText::m_FontSize, Protected | SerializeField)
        .Field("m_Alignment", &UIText::m_Alignment, Protected | SerializeField)
        .Field("m_RichText", &UIText::m_RichText, Protected | SerializeField)
        .Field("m_HorizontalOverflow", &UIText::m_HorizontalOverflow, Protected | SerializeField)
        .Field("m_VerticalOverflow", &UIText::m_VerticalOverflow, Protected | SerializeField)
        .Field("m_LineSpacing", &UIText::m_LineSpacing, Protected | SerializeField);
}

namespace {

// Length of the UTF-8 sequence at `i` and whether it is ASCII; a bad or
// cut sequence counts as one byte (shown as U+FFFD, 1 em).
size_t SequenceLength(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

// Ems of the code point starting with byte `lead`: the fixed metrics.
float Ems(char lead) { return static_cast<unsigned char>(lead) < 0x80 ? 0.5f : 1.0f; }

// Ems of line[from, to), code point by code point; `measured`, when given,
// counts the code points read.
float EmsOf(std::string_view line, size_t from, size_t to, uint64_t* measured = nullptr) {
    float ems = 0;
    uint64_t points = 0;
    for (size_t i = from; i < to; i += SequenceLength(line, i), ++points) ems += Ems(line[i]);
    if (measured) *measured += points;
    return ems;
}

// Code points measured by WrapLine (main thread: layout and meshes).
Static<uint64_t> s_WrapMeasured{0};

bool IsTag(std::string_view inner) {
    if (!inner.empty() && inner.front() == '/') inner.remove_prefix(1);
    for (std::string_view name : {"b", "i", "size", "color", "material", "quad"}) {
        if (inner.substr(0, name.size()) != name) continue;
        const std::string_view rest = inner.substr(name.size());
        if (rest.empty() || rest.front() == '=' || rest.front() == ' ') return true;
    }
    return false;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    return lines;
}

}  // namespace

void UIText::SetText(std::string value) {
    if (m_Text == value) return;
    m_Text = std::move(value);
    SetVerticesDirty();
    SetLayoutDirty();
}
void UIText::SetFontSize(int size) {
    m_FontSize = std::max(0, size);
    SetVerticesDirty();
    SetLayoutDirty();
}
void UIText::SetAlignment(TextAnchor a) {
    m_Alignment = a;
    SetVerticesDirty();
}
void UIText::SetSupportRichText(bool v) {
    m_RichText = v;
    SetVerticesDirty();
    SetLayoutDirty();
}
void UIText::SetHorizontalOverflow(HorizontalWrapMode m) {
    m_HorizontalOverflow = m;
    SetVerticesDirty();
    SetLayoutDirty();
}
void UIText::SetVerticalOverflow(VerticalWrapMode m) {
    m_VerticalOverflow = m;
    SetVerticesDirty();
}
void UIText::SetLineSpacing(float s) {
    m_LineSpacing = s;
    SetVerticesDirty();
    SetLayoutDirty();
}

std::string UIText::VisibleText() const {
    const std::string& s = text();
    if (!m_RichText) return s;
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '<') {
            const size_t close = s.find('>', i + 1);
            if (close != std::string::npos && IsTag(std::string_view(s).substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        out.push_back(s[i++]);
    }
    return out;
}

float UIText::LineWidth(const std::string& line) const {
    return EmsOf(line, 0, line.size()) * static_cast<float>(m_FontSize);
}

bool UIText::Measured() const {
    if (m_Measure.fontSize == m_FontSize && m_Measure.richText == m_RichText && m_Measure.text == text()) return true;
    m_Measure.text = text();
    m_Measure.fontSize = m_FontSize;
    m_Measure.richText = m_RichText;
    m_Measure.wrapWidth = -1;
    float widest = 0;
    for (const std::string& line : SplitLines(VisibleText())) widest = std::max(widest, LineWidth(line));
    m_Measure.width = widest;
    return false;
}

float UIText::preferredWidth() const {
    Measured();
    return m_Measure.width;
}

namespace {

// Greedy wrapping of one line: words are kept whole while they fit; a word
// wider than the width is broken by code point. The line being built is
// always one run of the input, [start, end), with its width kept as it
// grows, so each byte is measured a bounded number of times (linear in the
// line). Ems are sums of halves, exact in a float, so kept and fresh
// widths agree.
std::vector<std::string> WrapLine(std::string_view line, float width, float fontSize) {
    std::vector<std::string> out;
    auto fits = [&](float ems) { return ems * fontSize <= width; };
    size_t start = 0, end = 0;  // the line being built
    float ems = 0;              // its width in ems
    size_t i = 0;
    while (i <= line.size()) {
        const size_t space = std::min(line.find(' ', i), line.size());
        const float word = EmsOf(line, i, space, &*s_WrapMeasured);
        const bool empty = start == end;
        const float joined = empty ? word : ems + Ems(' ') + word;
        if (fits(joined) || empty) {
            if (empty) start = i;
            end = space;
            ems = joined;
        } else {
            out.emplace_back(line.substr(start, end - start));
            start = i;
            end = space;
            ems = word;
        }
        // A single word too wide for the line breaks by code point.
        while (!fits(ems) && end - start > 1) {
            size_t cut = start;
            float head = 0;
            for (size_t at = start; at < end;) {
                ++*s_WrapMeasured;
                const size_t n = SequenceLength(line, at);
                if (!fits(head + Ems(line[at]))) break;
                head += Ems(line[at]);
                at += n;
                cut = at;
            }
            if (cut == start) {
                head = Ems(line[start]);
                cut = start + SequenceLength(line, start);
            }
            out.emplace_back(line.substr(start, cut - start));
            start = cut;
            ems -= head;
        }
        i = space + 1;
    }
    out.emplace_back(line.substr(start, end - start));
    return out;
}

}  // namespace

uint64_t UIText::WrapMeasuredCodePoints() { return *s_WrapMeasured; }

int UIText::LineCount(float width) const {
    int count = 0;
    for (const std::string& line : SplitLines(VisibleText())) {
        if (width <= 0) {
            ++count;
            continue;
        }
        count += static_cast<int>(WrapLine(line, width, static_cast<float>(m_FontSize)).size());
    }
    return count;
}

float UIText::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    const float width = m_HorizontalOverflow == HorizontalWrapMode::Wrap && rt ? rt->rect().width : 0.0f;
    Measured();
    // Lines at a width of 0 or less are the unwrapped ones, as are any at a
    // width the longest line fits in.
    const float key = width <= 0 || width >= m_Measure.width ? 0.0f : width;
    if (m_Measure.wrapWidth != key) {
        m_Measure.lines = LineCount(key);
        m_Measure.wrapWidth = key;
    }
    return static_cast<float>(m_Measure.lines) * lineHeight();
}

void UIText::OnPopulateMesh(UIMesh& mesh) {
    const Rect r = GetPixelAdjustedRect();
    const float width = m_HorizontalOverflow == HorizontalWrapMode::Wrap ? r.width : 0.0f;
    std::vector<std::string> lines;
    for (const std::string& line : SplitLines(VisibleText())) {
        if (width <= 0) {
            lines.push_back(line);
            continue;
        }
        for (std::string& w : WrapLine(line, width, static_cast<float>(m_FontSize)))
            lines.push_back(std::move(w));
    }
    const float lh = lineHeight();
    if (m_VerticalOverflow == VerticalWrapMode::Truncate && lh > 0) {
        const size_t fit = static_cast<size_t>(std::max(0.0f, r.height / lh + 1e-4f));
        if (lines.size() > fit) lines.resize(fit);
    }
    const int a = static_cast<int>(m_Alignment);
    const float hFrac = (a % 3) * 0.5f;        // 0 left, 0.5 centre, 1 right
    const float vFrac = (a / 3) * 0.5f;        // 0 upper, 0.5 middle, 1 lower
    const float block = lh * static_cast<float>(lines.size());
    float top = r.yMax() - (r.height - block) * vFrac;
    for (const std::string& line : lines) {
        float x = r.xMin() + (r.width - LineWidth(line)) * hFrac;
        for (size_t i = 0; i < line.size();) {
            const size_t n = SequenceLength(line, i);
            const float w = Ems(line[i]) * m_FontSize;
            if (line[i] != ' ') mesh.AddQuad(Vector2(x, top - lh), Vector2(x + w, top), m_Color, Vector2(0, 0), Vector2(1, 1));
            x += w;
            i += n;
        }
        top -= lh;
    }
}

}  // namespace engine
