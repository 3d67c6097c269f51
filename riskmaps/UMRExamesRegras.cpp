/*
 * Decides what may be done with the exams of a position: whether changes are refused, which inputs
 * are enabled, which field values follow from a choice and whether an exam may be added. The
 * functions keep no state; callers pass the current statuses and survey numbers and apply the
 * answer themselves. Much of it turns on whether a record's survey number equals the current one,
 * since records of earlier surveys are restricted.
 */
#include "UMRExamesRegras.h"

#include "UMRPPRARegras.h"

namespace vemo::riskmaps {

bool fRecusaExame(const ContextoGuardaExame& c)
{
    // In addendum mode the PCMSO's own status is not looked at. The addendum's status, a position
    // belonging to another survey, or a position inactivated after an addendum is each enough to
    // refuse.
    if (c.iModo == kModoAdendoPCMSO)
        return c.iStatus_PCMSOAdendo == 2 || c.iCargoAdendoSeq != c.iLevantamento
            || fInativoAposAdendo(c.iCargoStatus, c.iCargoOpcAdendo);
    return c.iStatus_PCMSO == 2;
}

int fGrupoFaixas(const QVariant& vTipo_Convocacao)
{
    if (!vTipo_Convocacao.isValid() || vTipo_Convocacao.isNull())
        return 0;
    const int t = vTipo_Convocacao.toInt();
    // Only 0 to 3 are groups; a value such as 7 or -1 falls back to group 0, as NULL does.
    return t >= 0 && t <= 3 ? t : 0;
}

bool fLevantamentoHabilitado(int iMarcaExames, int iCargoAdendoSeq, int iCargoOpcAdendo, int iStatus,
                             int iLevantamento)
{
    return iMarcaExames >= 1 && iCargoAdendoSeq == iLevantamento && iCargoOpcAdendo != 1 && iStatus == 0;
}

EscolhaLevantamento fEscolhaLevantamento(int iItem, int iID_Levantamento, int iStatus, int iLevantamento)
{
    EscolhaLevantamento e;
    // The first item, or none, keeps the record's own survey and clears the option. Any other item
    // moves the record to the current survey, and sets the option to 1 only when its status is 1;
    // otherwise Opc_Adendo keeps the default of the struct.
    if (iItem <= 0) {
        e.ID_AdendoSeq = iID_Levantamento;
        e.Opc_Adendo = 0;
    } else {
        e.ID_AdendoSeq = iLevantamento;
        if (iStatus == 1)
            e.Opc_Adendo = 1;
    }
    return e;
}

bool fExameEditavel(int iStatus, int iStatus_PCMSO, int iID_AdendoSeq, int iLevantamento)
{
    return iStatus != 1 && iStatus_PCMSO < 2 && iID_AdendoSeq == iLevantamento;
}

bool fDesativarHabilitado(int iID_Exame, int iStatus)
{
    return iID_Exame >= 2 && iStatus != 1;
}

bool fDesativarVisivel(bool bComboHabilitado, int iItem)
{
    return bComboHabilitado && iItem == 1;
}

HabilitacaoExame fHabilitacaoExame(const EstadoExame& e)
{
    HabilitacaoExame h;
    // The flags build on each other: the day inputs need their validity input enabled and type 2,
    // and the validity inputs need the clinical exam. An editable exam with Exigencia 1 and
    // bDemissional false gets bDemissional on but bObrigDem off.
    const bool clinico = e.ID_Exame == kExameClinico;
    h.bGeral = e.bEditavel;
    h.bValAdmDem = e.bEditavel && clinico && e.bAdmissional;
    h.bValPerDem = e.bEditavel && clinico && e.bPeriodico;
    h.bDiasAdmDem = h.bValAdmDem && e.Tipo_ValAdmDem == 2;
    h.bDiasPerDem = h.bValPerDem && e.Tipo_ValPerDem == 2;
    h.bDemissional = e.bEditavel && (e.ObrigDem_Exame == 1 || e.Exigencia == 1);
    h.bObrigDem = h.bDemissional && e.bDemissional;
    return h;
}

QList<QPair<QString, QVariant>> fEscolhaExigencia(int iExigencia, int iObrigDem_Exame)
{
    if (iExigencia != 0)
        return {{QStringLiteral("Exigencia"), 1}};
    QList<QPair<QString, QVariant>> v{{QStringLiteral("Exigencia"), 0}};
    // Clears the dismissal values along with the requirement, since with both values at 0
    // fHabilitacaoExame disables those inputs and the user could no longer change them.
    if (iObrigDem_Exame == 0) {
        v.append({QStringLiteral("Demissional"), 0});
        v.append({QStringLiteral("Obrig_Dem"), 0});
    }
    return v;
}

DecisaoExame fInclusaoExame(int iID_Exame, int iLevantamento, const QList<ExameExistente>& Existentes)
{
    // A full pass for active rows comes first, so an active row further down wins over an inactive
    // one of the same exam above it. Without a survey number (0 or less) this pass finds nothing,
    // and a listed exam answers JaListado.
    for (const ExameExistente& x : Existentes) {
        if (x.ID_Exame == iID_Exame && iLevantamento > 0 && x.Status == 0)
            return DecisaoExame::JaAtivo;
    }
    // A position lists an exam once (its key has no survey): a row of an
    // earlier survey is taken up in the exam's dialog, not added again.
    for (const ExameExistente& x : Existentes) {
        if (x.ID_Exame == iID_Exame)
            return DecisaoExame::JaListado;
    }
    return DecisaoExame::Inclui;
}

QString fMsgExameAtivo(const QString& sExame)
{
    return QStringLiteral("Não é possível incluir um novo exame (%1), sem primeiramente desativar o anterior.").arg(sExame);
}

bool fRecusaExcluirExame(int iID_Exame)
{
    return iID_Exame == kExameClinico;
}

QString fMsgExcluirExameClinico()
{
    return QStringLiteral("Não é possível excluir o Exame Médico.");
}

QString fComandoExameIncluido(qint64 iContrato, qint64 iExame, const QVariant& vVlr_Venda, qint64 iUsuario)
{
    // A missing price leaves its place empty, so the later parts keep their positions: contract
    // 10, exam 25 and user 3 give "I10;25;;3;", and with a price of 45.5 "I10;25;45.50;3;".
    // QString::number writes a decimal point whatever the locale.
    const QString preco =
        vVlr_Venda.isValid() && !vVlr_Venda.isNull() ? QString::number(vVlr_Venda.toDouble(), 'f', 2) : QString();
    return QStringLiteral("I%1;%2;%3;%4;").arg(iContrato).arg(iExame).arg(preco).arg(iUsuario);
}

QString fFiltroExamesPCMSO()
{
    return QStringLiteral("ExamesPCMSO");
}

} // namespace vemo::riskmaps
