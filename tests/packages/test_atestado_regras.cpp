// The sick-leave certificate's rules without a report: the planned days and
// return of an absence, and the certifying sentence with its bold runs for
// one day, several days and an open end.

#include "packages/clinical/UAtestAfastamentoRegras.h"

#include <gtest/gtest.h>

using namespace vemo::packs;

namespace {

const QString kInicio = QStringLiteral("Atesto que o funcionário deverá ficar afastado de suas atividades por ");
const QString kMeio = QStringLiteral(", a partir da data de ");
const QString kFim = QStringLiteral(" com previsão para retorno de suas atividades na data de ");

TEST(AtestadoRegras, TheLeaveCountsItsDaysAndReturnsTheDayAfter)
{
    const QDate marco(2015, 3, 1);
    const struct {
        const char* caso;
        QDate inicio, termino;
        int atestados;
        int dias;
        QDate retorno;
    } casos[] = {
        {"one day, ended", marco, marco, 0, 1, QDate(2015, 3, 2)},
        {"fifteen days, ended", marco, QDate(2015, 3, 15), 3, 15, QDate(2015, 3, 16)},
        {"open, fifteen days certified", marco, {}, 15, 15, QDate(2015, 3, 16)},
        {"open, nothing certified", marco, {}, 0, 0, {}},
        {"no start", {}, {}, 15, 0, {}},
        {"an end before the start", marco, QDate(2015, 2, 1), 5, 0, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const PeriodoAfastamento p = fPeriodoAfastamento(c.inicio, c.termino, c.atestados);
        EXPECT_EQ(p.dias, c.dias);
        EXPECT_EQ(p.retorno, c.retorno);
    }
}

TEST(AtestadoRegras, TheSentenceSetsItsDaysDatesAndBlanksInBold)
{
    const QString semDias = QStringLiteral("_____ ");
    const QString semData = QStringLiteral("___/___/______ ");
    const struct {
        const char* caso;
        int dias;
        QDate afastamento, retorno;
        QString texto;
        QStringList negritos;
    } casos[] = {
        {"one day", 1, QDate(2015, 3, 1), QDate(2015, 3, 2),
         kInicio + "1 dia" + kMeio + "01/03/2015" + kFim + "02/03/2015.", {"1", "01/03/2015", "02/03/2015"}},
        {"several days", 15, QDate(2015, 3, 1), QDate(2015, 3, 16),
         kInicio + "15 dias" + kMeio + "01/03/2015" + kFim + "16/03/2015.", {"15", "01/03/2015", "16/03/2015"}},
        {"open end", 0, QDate(2015, 3, 1), {},
         kInicio + semDias + " dias" + kMeio + "01/03/2015" + kFim + semData + ".", {semDias, "01/03/2015", semData}},
        {"nothing known", 0, {}, {}, kInicio + semDias + " dias" + kMeio + semData + kFim + semData + ".",
         {semDias, semData}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const FraseAtestado f = fFraseAtestado(c.dias, c.afastamento, c.retorno);
        EXPECT_EQ(f.texto, c.texto);
        EXPECT_EQ(f.negritos, c.negritos);
        for (const QString& n : f.negritos)
            EXPECT_TRUE(f.texto.contains(n)) << n.toStdString();
    }
}

} // namespace
