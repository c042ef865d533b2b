#include "charts/chartscreen.h"

ChartScreen::ChartScreen(Session &session, QWidget *parent) : SessionScreen(session, parent)
{
    setObjectName(QStringLiteral("Framegraficos"));
}

void ChartScreen::refresh() {}

void ChartScreen::include() {}

void ChartScreen::plot() {}

void ChartScreen::remove() {}
