#include "analysis/analysisscreen.h"

AnalysisScreen::AnalysisScreen(Session &session, QWidget *parent) : SessionScreen(session, parent)
{
    setObjectName(QStringLiteral("Frame1"));
}

void AnalysisScreen::refresh() {}

void AnalysisScreen::analyse() {}
