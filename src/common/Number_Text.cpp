#include "Number_Text.h"

#include <QLocale>
#include <cmath>
#include <cstring>

namespace {

// One reading for UTF-16 and UTF-8 text: a non-ASCII unit or byte is never a
// digit, so both give the same result for the same characters.
// at_end(i): whether position i lies past the last character; the UTF-8 reader ends
// at its zero, so it needs no length first.
template <typename Text, typename At_End>
bool Read_Int(const Text& text, const At_End& at_end, int& value)
{
    if (at_end(0))
        return false;
    qsizetype i = 0;
    bool negative = false;
    if (text(0) == u'+' || text(0) == u'-') {
        negative = text(0) == u'-';
        i = 1;
    }
    if (at_end(i))
        return false;
    long long v = 0;
    for (; !at_end(i); ++i) {
        const char16_t ch = text(i);
        if (ch < u'0' || ch > u'9')
            return false;
        v = v * 10 + (ch - u'0');
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL || v < -2147483648LL)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

bool Str_To_Int(const QString& text, int& value)
{
    const qsizetype n = text.size();
    return Read_Int([&](qsizetype i) { return text[i].unicode(); }, [n](qsizetype i) { return i == n; }, value);
}

int Str_To_Int_Def(const QString& text, int def)
{
    int v = 0;
    return Str_To_Int(text, v) ? v : def;
}

QString Trim_Ctl(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

bool Split_IP_Address(const QString& text, QString& a, QString& b, QString& c, QString& d)
{
    QString rest = Trim_Ctl(text);
    qsizetype p = rest.indexOf(QLatin1Char('.'));
    if (p < 0)
        return false;
    a = Trim_Ctl(rest.left(p));
    rest = Trim_Ctl(rest.mid(p + 1));
    p = rest.indexOf(QLatin1Char('.'));
    if (p < 0)
        return false;
    b = Trim_Ctl(rest.left(p));
    rest = Trim_Ctl(rest.mid(p + 1));
    p = rest.indexOf(QLatin1Char('.'));
    if (p < 0)
        return false;
    c = Trim_Ctl(rest.left(p));
    d = Trim_Ctl(rest.mid(p + 1));
    for (const QString* part : {&a, &b, &c, &d}) {
        const int v = Str_To_Int_Def(*part, 1000);
        if (v < 0 || v > 255)
            return false;
    }
    return true;
}

QChar Read_Decimal_Separator()
{
    const QString sep = QLocale::system().decimalPoint();
    if (!sep.isEmpty() && (sep[0] == QLatin1Char(',') || sep[0] == QLatin1Char('.')))
        return sep[0];
    return QLatin1Char(',');
}

bool Str_To_Single(const QString& text, QChar separator, float& value)
{
    QString t = Trim_Ctl(text);
    // Read with a fixed format whose decimal point is the separator, so the
    // result does not depend on grouping rules of the user's locale.
    QLocale locale = QLocale::c();
    if (separator == QLatin1Char('.')) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else {
        t.replace(QLatin1Char('.'), QLatin1Char(','));
        locale = QLocale(QLocale::German, QLocale::Germany);
    }
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = locale.toDouble(t, &ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 3.4028234663852886e38) {
        value = 1.0f;
        return false;
    }
    value = static_cast<float>(v);
    return true;
}
