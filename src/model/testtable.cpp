// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/testtable.h"

namespace tarvek
{

TestTable::TestTable() : m_rows(kRunCount) {}

void TestTable::reset()
{
    m_rows.assign(kRunCount, RunRow());
}

} // namespace tarvek
