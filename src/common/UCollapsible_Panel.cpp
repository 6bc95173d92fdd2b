/*
 * A folding panel: a checkable header button sits on top and a body widget sits under it. Toggling
 * the header, either by a click or through Set_Expanded, runs Apply_Height, which sets the panel's
 * fixed height to the full height or to the header height alone and shows or hides the body. Both
 * Apply_Height and resizeEvent lay the header and body out again across the current width.
 */
#include "UCollapsible_Panel.h"

#include "UStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The header line of a collapsible panel: a fold picture, the caption in bold
// grey and a chevron on the right that points the way the click will fold.
class TPanel_Header : public QAbstractButton
{
public:
    explicit TPanel_Header(QWidget* parent) : QAbstractButton(parent)
    {
        // Checked stands for unfolded, and Expanded() reads this state back, so a new panel starts
        // unfolded.
        setCheckable(true);
        setChecked(true);
        setCursor(Qt::PointingHandCursor);
        // The header never takes keyboard focus, so clicking it leaves the focus where it was.
        setFocusPolicy(Qt::NoFocus);
        setFont(Style::Scaled_Font(font(), 0, true));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRect r = rect();
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        // The top colour depends on underMouse(), so enterEvent and leaveEvent repaint the header
        // to show or drop the hover shade.
        g.setColorAt(0, underMouse() ? Style::Header_Top_Hover : Style::Header_Top);
        g.setColorAt(1, Style::Header_Bottom);
        p.fillRect(r, g);
        p.setPen(Style::Header_Rule);
        p.drawLine(r.bottomLeft(), r.bottomRight());

        // Fold picture: a small box with "-" when unfolded, "+" when folded.
        const QRectF box(6.5, r.height() / 2.0 - 5, 10, 10);
        p.setPen(QPen(Style::Title_Grey, 1));
        p.setBrush(Qt::white);
        p.drawRect(box);
        p.drawLine(QPointF(box.left() + 2.5, box.center().y()), QPointF(box.right() - 2.5, box.center().y()));
        // The vertical stroke is added only when folded, which turns the "-" into a "+".
        if (!isChecked())
            p.drawLine(QPointF(box.center().x(), box.top() + 2.5), QPointF(box.center().x(), box.bottom() - 2.5));

        p.setPen(Style::Title_Grey);
        // The text keeps clear of the 24 pixels on the left for the fold box and the 28 on the
        // right for the chevron.
        p.drawText(r.adjusted(24, 0, -28, 0), Qt::AlignVCenter | Qt::AlignLeft, text());

        // Double chevron: up to fold, down to unfold.
        const qreal cx = r.right() - 14;
        const qreal cy = r.height() / 2.0;
        // When unfolded, s is -1: the arms end at cy+dy+2 and the tip sits at cy+dy-2, higher up,
        // so the chevron points up.
        const qreal s = isChecked() ? -1 : 1;
        p.setPen(QPen(Style::Title_Grey, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // There are two chevrons, 5 pixels apart, drawn at dy -3 and +2.
        for (qreal dy : {-3.0, 2.0}) {
            QPainterPath path;
            path.moveTo(cx - 4, cy + dy - 2 * s);
            path.lineTo(cx, cy + dy + 2 * s);
            path.lineTo(cx + 4, cy + dy - 2 * s);
            p.drawPath(path);
        }
    }
    void enterEvent(QEnterEvent* e) override
    {
        QAbstractButton::enterEvent(e);
        update();
    }
    void leaveEvent(QEvent* e) override
    {
        QAbstractButton::leaveEvent(e);
        update();
    }
};

} // namespace

TCollapsible_Panel::TCollapsible_Panel(QWidget* parent) : QWidget(parent)
{
    Header = new TPanel_Header(this);
    Header->setGeometry(0, 0, width(), Header_Height);
    Body = new QWidget(this);
    Body->setGeometry(0, Header_Height, width(), 0);
    // The connection runs for every toggle, including one from Set_Expanded.
    connect(Header, &QAbstractButton::toggled, this, [this](bool) { Apply_Height(); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Apply_Height();
}

void TCollapsible_Panel::Set_Caption(const QString& caption)
{
    Header->setText(caption);
}

QString TCollapsible_Panel::Caption() const
{
    return Header->text();
}

void TCollapsible_Panel::Set_Expanded_Height(int height)
{
    // A height below the header is raised to Header_Height; for example, 10 becomes 24, which
    // gives a body of zero height.
    Full_Height = std::max(height, static_cast<int>(Header_Height));
    Apply_Height();
}

void TCollapsible_Panel::Set_Expanded(bool expanded)
{
    Header->setChecked(expanded);
}

bool TCollapsible_Panel::Expanded() const
{
    return Header->isChecked();
}

void TCollapsible_Panel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Header->setGeometry(0, 0, width(), Header_Height);
    // The body keeps its full height even while folded, when it is hidden, so its controls never
    // move.
    Body->setGeometry(0, Header_Height, width(), Full_Height - Header_Height);
}

void TCollapsible_Panel::Apply_Height()
{
    // Folded shows the header alone: for example, a Full_Height of 200 gives 24 when folded and
    // 200 when unfolded.
    const int h = Expanded() ? Full_Height : static_cast<int>(Header_Height);
    Body->setVisible(Expanded());
    setFixedHeight(h);
    Header->setGeometry(0, 0, width(), Header_Height);
    Body->setGeometry(0, Header_Height, width(), Full_Height - Header_Height);
}
