#include "report/reportentryscreen.h"

ReportEntryScreen::ReportEntryScreen(Session &session, QWidget *parent)
    : SessionScreen(session, parent)
{
    setObjectName(QStringLiteral("frmrelatorio"));
}

void ReportEntryScreen::refresh() {}

void ReportEntryScreen::include() {}

void ReportEntryScreen::generate() {}

void ReportEntryScreen::remove() {}
