// Which employee goes on which Pimaco 6082 label.
#include "packages/tools/UEtiqueta6082Regras.h"

#include <gtest/gtest.h>

using namespace vemo::packs;

namespace {

// The sheets as "position:employee" lists.
QStringList folhas(const QList<int>& posicoes, int funcionarios)
{
    QStringList out;
    for (const QVector<int>& f : fFolhasEtiquetas6082(posicoes, funcionarios)) {
        QStringList s;
        // A negative entry is a position left blank and is skipped. Positions print from 1 but
        // employees stay zero-based, so "3:0" is the first employee on the third label.
        for (int p = 0; p < f.size(); ++p)
            if (f[p] >= 0)
                s << QStringLiteral("%1:%2").arg(p + 1).arg(f[p]);
        out << s.join(u' ');
    }
    return out;
}

} // namespace

TEST(Etiqueta6082, SheetsTable)
{
    // With 3, 4 and 9 chosen and 20 employees, the first sheet takes employees 0 to 2, the second
    // a full 14 (3 to 16) and the last 17 to 19.
    const struct {
        const char* caso;
        QList<int> posicoes;
        int funcionarios;
        QStringList esperado;
    } casos[] = {
        {"none chosen: every position", {}, 3, {"1:0 2:1 3:2"}},
        {"3, 4 and 9 chosen, 20 employees",
         {9, 3, 4},
         20,
         {"3:0 4:1 9:2", "1:3 2:4 3:5 4:6 5:7 6:8 7:9 8:10 9:11 10:12 11:13 12:14 13:15 14:16", "1:17 2:18 3:19"}},
        {"all chosen, 15 employees",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
         15,
         {"1:0 2:1 3:2 4:3 5:4 6:5 7:6 8:7 9:8 10:9 11:10 12:11 13:12 14:13", "1:14"}},
        {"no employees", {2}, 0, {}},
        {"a position chosen twice counts once", {5, 5}, 2, {"5:0", "1:1"}},
    };
    // EXPECT keeps the loop going after a mismatch, and the case name tells which row failed.
    for (const auto& c : casos)
        EXPECT_EQ(folhas(c.posicoes, c.funcionarios), c.esperado) << c.caso;
}
