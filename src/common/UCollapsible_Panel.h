#pragma once

#include <QAbstractButton>
#include <QWidget>

// One panel of a collapsible stack: a header line that folds or unfolds it
// and a body holding controls at fixed positions. Owned by its parent widget.
class TCollapsible_Panel : public QWidget
{
public:
    static constexpr int Header_Height = 24;

    explicit TCollapsible_Panel(QWidget* parent);

    void Set_Caption(const QString& caption);
    QString Caption() const;
    // The full height when unfolded, header included.
    void Set_Expanded_Height(int height);
    int Expanded_Height() const { return Full_Height; }
    void Set_Expanded(bool expanded);
    bool Expanded() const;

    QAbstractButton* Header = nullptr;
    QWidget* Body = nullptr; // controls go here; (0, 0) is just under the header

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Apply_Height();
    int Full_Height = Header_Height;
};
