/*
 * Works out a leave's length and return date, and words the certificate sentence along with the
 * pieces of it that print in bold; both functions depend on their arguments alone.
 */
#include "UAtestAfastamentoRegras.h"

namespace vemo::packs {

namespace {

const QString kSemDias = QStringLiteral("_____ ");
const QString kSemData = QStringLiteral("___/___/______ ");

QString data(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

PeriodoAfastamento fPeriodoAfastamento(const QDate& dInicio, const QDate& dTermino, int iDiasAtestados)
{
    PeriodoAfastamento p;
    if (!dInicio.isValid())
        return p;
    // Both ends count: 10 to 12 March gives 2 + 1 = 3 days and a return on 13 March. A valid end
    // before the start matches neither branch, so dias stays 0 and retorno stays null.
    if (dTermino.isValid() && dTermino >= dInicio)
        p.dias = int(dInicio.daysTo(dTermino)) + 1;
    else if (!dTermino.isValid())
        p.dias = qMax(0, iDiasAtestados);
    if (p.dias > 0)
        p.retorno = dInicio.addDays(p.dias);
    return p;
}

FraseAtestado fFraseAtestado(int iDias, const QDate& dAfastamento, const QDate& dRetorno)
{
    FraseAtestado f;
    const QString dias = iDias != 0 ? QString::number(iDias) : kSemDias;
    f.negritos << dias;
    QString afastamento = kSemData;
    if (dAfastamento.isValid())
        afastamento = data(dAfastamento);
    if (!f.negritos.contains(afastamento))
        f.negritos << afastamento;
    QString retorno = kSemData + u'.';
    // The full stop belongs to the sentence but not to the bold run. With both dates missing, the
    // blank is already listed and isn't added twice.
    if (dRetorno.isValid()) {
        retorno = data(dRetorno) + u'.';
        f.negritos << data(dRetorno);
    } else if (!f.negritos.contains(kSemData)) {
        f.negritos << kSemData;
    }
    f.texto = QStringLiteral("Atesto que o funcionário deverá ficar afastado de suas atividades por ") + dias
              + (iDias == 1 ? QStringLiteral(" dia") : QStringLiteral(" dias")) + QStringLiteral(", a partir da data de ")
              + afastamento + QStringLiteral(" com previsão para retorno de suas atividades na data de ") + retorno;
    return f;
}

} // namespace vemo::packs
