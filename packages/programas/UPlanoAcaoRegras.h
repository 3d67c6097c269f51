#pragma once
// The action plans of a risk map (the PPRA's table II, the PCMSO's health
// actions and their addendum versions): what each of the four documents
// prints differently, and the texts of a block that depend on the data
// alone: the place a measure applies to, the twelve-month grid with its
// marks, the period and the band growth of the PPRA's plan.

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vemo::packs {

// A code of the tables read as a whole number; false for a null or a text
// that is not one.
bool fCodigoInteiro(const QVariant& v, int& i);

enum class PlanoAcao { PPRA, PPRAAdendo, PCMSO, PCMSOAdendo };

struct MembroPlanoAcao {
    PlanoAcao Plano;
    QString TituloRelatorio;
    QStringList Titulos;    // the page header's three lines
    QString RotuloPeriodo;  // "CRONOGRAMA DO ... RELATIVO AO PERÍODO"
    QString CampoInicio, CampoFim; // the programme dates the period and the month header come from
    QString Sufixo;         // "ST" (work safety) or "SO" (occupational health)
    QString LinhaPrioridades;
    QString Erro;           // the loading error's text
    bool Adendo = false;
    bool CresceBandas = false;  // the measure and place memos grow with their text
};
const MembroPlanoAcao& fMembroPlanoAcao(PlanoAcao p);

inline const QString kLegendaSituacao =
    QStringLiteral("P: Programado     |    X: Realizado     |    R: Reprogramado");
inline const QString kLegendaFrequencia = QStringLiteral(
    "DI:  Diario    SN: Semanal    MS: Mensal    QI: Quinzenal    BM: Bimestral    TM: Trimestral    QA: "
    "Quadrimestral    SE: Semestral");
inline const QString kDataExecucaoEmBranco = QStringLiteral("___/___/_____");

// The place a measure applies to by its level: 1 "Geral", 2 the
// environment, 3 environment / position, 4 environment / position / risk -
// agent; any other level nothing.
QString fLocalMedida(const QVariant& MR_Nivel, const QString& sLotacao, const QString& sCargo, const QString& sRisco,
                     const QString& sAgente);
// The situation's letter: 0 "P" (programmed), 1 "X" (done), 2 "R"
// (rescheduled); anything else nothing.
QString fLetraSituacao(const QVariant& Situacao);
// The priority's code: 0 "NA", 1 "I", 2..12 the number, 13..20 the
// frequency's code; above 20 none.
QString fCodigoPrioridade(const QVariant& Prioridade);
// The month cells (1 to 12) a priority marks.
QList<int> fCelulasPrioridade(const QVariant& Prioridade);
// The twelve cells' texts: the situation's letter, "-" and the priority's
// code in each marked cell, empty elsewhere.
QStringList fMarcasMeses(const QVariant& Situacao, const QVariant& Prioridade);
// The twelve month headers from the programme's start: the month's short
// name, "/" and the year's last two digits; empty without a start date.
// The names are Portuguese whatever the machine's language.
QStringList fCabecalhoMeses(const QDate& dInicio, const QLocale& Local = QLocale(QLocale::Portuguese, QLocale::Brazil));
// The period label: the label, then " " start year " / " end year when
// the start date is set.
QString fRotuloPeriodo(const QString& sRotulo, const QDate& dInicio, const QDate& dFim);
// The execution date or the blank to write it.
QString fDataExecucao(const QDate& dData);

// The growth of a memo that does not stretch and of its band (the PPRA's
// plan): the text's lines are walked in slices of 88 characters; every
// slice after the first adds 15 to the memo and 18 to the band, and a slice
// of a line longer than 88 widens the memo to 580. An empty first line
// grows nothing.
struct TamanhoBanda {
    double Banda = 0, Memo = 0;
    double Largura = 0; // 0: the memo keeps its width
};
TamanhoBanda fAumentarTamanhoDaBanda(const QStringList& Linhas, double dBanda, double dMemo);

} // namespace vemo::packs
