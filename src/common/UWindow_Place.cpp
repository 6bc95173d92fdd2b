/*
 * Restores a window's size and maximised state from the kept place, clamped to its screen, and
 * stores them back when the window goes.
 */
#include "UWindow_Place.h"

#include <QScreen>
#include <QWidget>

void Place_Window(QWidget& window, const TWindow_Place& place, QSize stated)
{
    const bool known = place.Width > 0 && place.Height > 0;
    if (const QScreen* screen = window.screen()) {
        const QRect avail = screen->availableGeometry();
        // A kept 1600 by 1000 on an available 1280 by 1024 becomes 1260 by 984, yet never below
        // the window's minimum size.
        const QSize size = (known ? QSize(place.Width, place.Height) : stated)
                               .boundedTo(avail.size() - QSize(20, 40))
                               .expandedTo(window.minimumSize());
        window.resize(size);
        window.move(avail.center() - window.rect().center());
    }
    if (known && place.Maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void Keep_Window_Place(const QWidget& window, TWindow_Place& place)
{
    place.Maximized = window.isMaximized();
    // While maximised, the restored size is kept, not the screen-filling one.
    const QSize size = place.Maximized ? window.normalGeometry().size() : window.size();
    place.Width = size.width();
    place.Height = size.height();
}
