#include "analysis/resultspanel.h"

ResultsPanel::ResultsPanel(Session &session, QWidget *parent) : SessionScreen(session, parent)
{
    setObjectName(QStringLiteral("frametrator"));
}

void ResultsPanel::refresh() {}

void ResultsPanel::back() {}

void ResultsPanel::forward() {}
