#pragma once
// The reception desk's plain rules (clinic/URecepcao): the status filter,
// the detail texts that are its own, when a new attendance may be opened and
// the doctors' list. The order, the place's " (0)" rule and the heading are
// the consulting room's (clinic/UConsultorioRegras).

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace vemo::clinic {

// CmbEStatus (0 "Todos", 1 "Em Aberto", 2 "Liberado"): the list's filter on
// the attendance's own Status.
QString fFiltroStatusRecepcao(int iStatus);

// "Atendimento" of a row: "Avulso" for 1, else "Contrato".
QString fTextoAtendimento(const QVariant& vAtendimento);

// New attendances are opened for today only.
bool fNovoAtendimentoPermitido(const QDate& dDia, const QDate& dHoje);

// The doctors' list (ID_Medico, Nome): the users of kinds 1 and 2 marked as
// doctors; in an accredited-provider installation the partners' users
// (kinds above 3) of the unit, the unit bound as :ID_Empresa.
struct ConsultaMedicos {
    QString sSQL;
    QVariantMap valores;
};
ConsultaMedicos fConsultaMedicosRecepcao(bool bCredenciado, int iUnidade);

} // namespace vemo::clinic
