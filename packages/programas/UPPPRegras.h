#pragma once
// The texts of the PPP and its delivery receipt that depend on the data
// alone: the parameter string, the period labels of the occupations, risks
// and check-list, the risk row's intensity and frame height, the council
// registry of a responsible, the exam marks and the receipt's text. No
// report, no server.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vemo::packs {

// The PPP's parameter string: ID_Cliente;ID_Funcionario;ID_Admissao;source;
// and, only when the user gave one, the final exposure date (dd/MM/yyyy;).
struct ParametrosPPP {
    qint64 cliente = 0;
    qint64 funcionario = 0;
    qint64 admissao = 0;
    // Activity text: 0 as surveyed for the occupation, 1 the CBO's.
    int fonteAtividade = 0;
    // Invalid when no final exposure date was given.
    QDate finalExposicao;
};
// Nothing when one of the four first values is missing or not a whole
// number, or the activity source is neither 0 nor 1; a fifth value that is
// not a date counts as none.
std::optional<ParametrosPPP> fParametrosPPP(const QString& sHint);
// The final exposure date of the parameter string (invalid when none).
QDate fFinalExposicaoPPP(const QString& sHint);

// A period: start + " a " + end, or start + " a __/__/___" when the
// occupation is still open.
QString fPeriodoPPP(const QDate& dInicio, const QDate& dFinal);
// A risk row's period: an open exposure ends with the final exposure date
// when one was given.
QString fPeriodoRiscoPPP(const QDate& dInicio, const QDate& dFinal, const QDate& dFinalExposicao);
// The check-list block's label: "15.9  " + the period, which ends with the
// final exposure date whenever one was given, closed occupations too.
QString fPeriodoCheckListPPP(const QDate& dInicio, const QDate& dFinal, const QDate& dFinalExposicao);

// Risk type letters of the risk's codFatRis (F, Q, B, EB ... AR); empty for
// any other code.
QString fTipoRiscoPPP(const QString& sCodFatRis);
// Intensity/concentration: "NA" without a first level; else the first
// level, joined by " à " with the second when that one, both rounded to
// whole numbers, is greater; then " " + the unit unless the unit (any case)
// is "QUALITATIVA" or "QUANTITATIVA".
QString fIntensidadePPP(const QVariant& nivel1, const QVariant& nivel2, const QString& sUnidade);
// Height (mm) of the risk row and its vertical rules: 3.9 for one line, 7.4
// for two, 10.9 for three, as the agent (about 45 characters a line) or the
// technique (about 24) needs.
double fAlturaLinhaRiscoMm(const QString& sAgente, const QString& sTecnica = QString());

// The CTPS: number, " - " + series and " - " + state when present.
QString fCTPSPPP(const QString& sNumero, const QString& sSerie, const QString& sUF);
// Shift regime: X + " X " + Y when both are present, else "N/A".
QString fRevezamentoPPP(const QVariant& x, const QVariant& y);
// The position's function (13.5): "Chefia" for Cargo_Chefia 0, else "NA".
QString fFuncaoPPP(const QVariant& cargoChefia);
// The GFIP code (13.7); empty for 0 (the form prints "Em branco").
QString fGFIPPPP(const QVariant& gfip);

// The council registry (16.3) of an environmental responsible by the first
// professional flag that is 0: safety engineer ("CREA: " with ideOCSeg 1,
// else "CAU: "), environmental engineer, safety technician ("SSST MTb: "),
// doctor ("CRM: "), nurse ("COREN: "); empty for none.
struct ProfissionalPPP {
    QVariant engSeguranca, ideOCSeg, engAmbiental, tecSeguranca, medico, enfTrabalho;
    QString nroCREASeg, ufCREASeg, nroCREAAmb, ufCREAAmb, nroSSST, ufSSST, nroCRM, ufCRM, nroCOREN, ufCOREN;
};
QString fRegistroConselhoPPP(const ProfissionalPPP& p);

// The six marks of an exam row, in order Normal, Alterado, Estável,
// Agravamento, Ocupacional, Não Ocupacional: "(  ) ..." unless the client
// has the results printed (Ex_Resultados "0"): result 2 marks Normal;
// result 3 marks Alterado, then Agravamento (Estavel not 0) or Estável, and
// Não Ocupacional (Ocupacional not 0) or Ocupacional.
QStringList fMarcasExamePPP(const QString& sExResultados, const QVariant& resultado, const QVariant& estavel,
                            const QVariant& ocupacional);

// The observation frame: 350 pixels for a text longer than 957 characters,
// else dAltura.
double fAlturaObservacaoPPP(const QString& sObs, double dAltura);

// The receipt's text (two paragraphs) and the words set in bold.
struct TextoReciboPPP {
    QString texto;
    QStringList negritos;
};
TextoReciboPPP fTextoReciboPPP(const QString& sFuncionario, const QString& sCPF, const QString& sCliente,
                               const QString& sCNPJ);

} // namespace vemo::packs
