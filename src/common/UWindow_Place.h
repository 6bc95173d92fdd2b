#pragma once

#include "App_State.h"

#include <QSize>

class QWidget;

// Shows window at the size the user left last time (place), else at stated;
// never more than the screen holds, centred on it, maximised again when it
// was. Splitters are the caller's: their sizes are in place.Splitters.
void Place_Window(QWidget& window, const TWindow_Place& place, QSize stated);

// Keeps window's size and maximised state in place for the next showing and,
// through the settings, the next run.
void Keep_Window_Place(const QWidget& window, TWindow_Place& place);
