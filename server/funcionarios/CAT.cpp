#include "CAT.h"

#include "ComandoEvento.h"

#include "server/core/LinhaDelta.h"
#include "server/core/Registry.h"

namespace vemo::server {

namespace {

constexpr int kModuloCAT = 322;

const QString kCAT = QStringLiteral(
    "SELECT CAT.*, CA.tpAcid, CA.Descricao AS Dsc_CodAcidTrab, SG.codSitGeradora,"
    " SG.Descricao AS Dsc_SitGeradora, NL.dscLesao, NL.Descricao AS Dsc_NatLesao,"
    " CAST(CASE CAT.tpCat WHEN 1 THEN 'Inicial' WHEN 2 THEN 'Reabertura' WHEN 3 THEN 'Comunicação de Óbito' END"
    " AS varchar(20)) AS tpCatCalc,"
    " EE.tpOperacao AS tpOperacaoS2210, EE.Situacao AS SituacaoS2210, EE.Status AS StatusS2210,"
    " EE.nrRecibo AS nrReciboS2210"
    " FROM CAT"
    " LEFT JOIN CodAcidTrab CA ON CA.ID_CodAcidTrab = CAT.ID_CodAcidTrab"
    " LEFT JOIN SitGeradora SG ON SG.ID_SitGeradora = CAT.ID_SitGeradora"
    " LEFT JOIN NatLesao NL ON NL.ID_NatLesao = CAT.ID_NatLesao"
    " LEFT JOIN eSocial_Eventos EE ON EE.ID_EveSocial = CAT.ID_EvS2210");

ProviderDef doCAT(const char* nome, const char* tabela, const QString& statement, QStringList chaves,
                  QStringList juntados)
{
    ProviderDef p = detailProvider(QString::fromLatin1(nome), QString::fromLatin1(tabela), statement,
                                   std::move(chaves), kModuloCAT);
    p.readOnlyFields = std::move(juntados);
    return p;
}

} // namespace

void registerCAT(Registry& registry)
{
    const QString classe = QStringLiteral("TDMAbsenteismo");

    ProviderDef cat;
    cat.name = QStringLiteral("DspCAT");
    cat.modules = {kModuloCAT};
    cat.selectFrom = kCAT;
    cat.statement = kCAT
                    + QStringLiteral(" WHERE CAT.ID_Cliente = :ID_Cliente AND CAT.ID_Funcionario = :ID_Funcionario"
                                     " ORDER BY CAT.dtAcid DESC, CAT.ID_CAT DESC");
    cat.updateTable = QStringLiteral("CAT");
    cat.keyFields = {QStringLiteral("ID_CAT")};
    cat.readOnlyFields = {QStringLiteral("nrCat"),           QStringLiteral("Dta_Cad"),
                          QStringLiteral("Hora_Cad"),        QStringLiteral("tpAcid"),
                          QStringLiteral("Dsc_CodAcidTrab"), QStringLiteral("codSitGeradora"),
                          QStringLiteral("Dsc_SitGeradora"), QStringLiteral("dscLesao"),
                          QStringLiteral("Dsc_NatLesao"),    QStringLiteral("tpCatCalc"),
                          QStringLiteral("tpOperacaoS2210"), QStringLiteral("SituacaoS2210"),
                          QStringLiteral("StatusS2210"),     QStringLiteral("nrReciboS2210")};
    cat.allowCommandText = false;
    // A notice goes with its S-2210 events only while none left the state
    // available (ComandoEvento.h).
    cat.beforeUpdateRow = [](Session& s, const QVariant&, const Delta& delta, DeltaRow& row) {
        if (row.state == RowState::Deleted)
            pExcluiEventosRegistro(s, QStringLiteral("CAT"), LinhaDelta(delta, row).chave("ID_CAT").toInt());
    };
    // The event command of a notice's first save (ComandoEvento.h).
    cat.afterApply = [](Session& s, const QVariant& ownerData, const Delta& delta) {
        pExecComandoEvento(s, QStringLiteral("CAT"), ownerData, delta);
    };
    registry.addProvider(classe, cat);

    registry.addProvider(classe, satelliteProvider(QStringLiteral("DpsCAT_Ad"), QStringLiteral("CAT_Ad"),
                                                   QStringLiteral("ID_CAT"), kModuloCAT));
    registry.addProvider(classe, satelliteProvider(QStringLiteral("DspCAT_Atestado"), QStringLiteral("CAT_Atestado"),
                                                   QStringLiteral("ID_CAT"), kModuloCAT));
    registry.addProvider(
        classe, doCAT("DspCAT_ParteAtiginda", "CAT_ParteAtiginda",
                      QStringLiteral("SELECT CP.*, PA.codParteAting, PA.Descricao AS Dsc_ParteAtiginda"
                                     " FROM CAT_ParteAtiginda CP"
                                     " INNER JOIN ParteAtiginda PA ON PA.ID_ParteAtingida = CP.ID_ParteAtingida"
                                     " WHERE CP.ID_CAT = :ID_CAT ORDER BY PA.codParteAting"),
                      {QStringLiteral("ID_CAT"), QStringLiteral("ID_ParteAtingida")},
                      {QStringLiteral("codParteAting"), QStringLiteral("Dsc_ParteAtiginda")}));
    registry.addProvider(
        classe, doCAT("DspCAT_AgenteCausador", "CAT_AgenteCausador",
                      QStringLiteral("SELECT CG.*, AC.codAgntCausador, AC.Descricao AS Dsc_AgenteCausador"
                                     " FROM CAT_AgenteCausador CG"
                                     " INNER JOIN AgenteCausador AC ON AC.ID_AgenteCausador = CG.ID_AgenteCausador"
                                     " WHERE CG.ID_CAT = :ID_CAT ORDER BY AC.codAgntCausador"),
                      {QStringLiteral("ID_CAT"), QStringLiteral("ID_AgenteCausador")},
                      {QStringLiteral("codAgntCausador"), QStringLiteral("Dsc_AgenteCausador")}));
}

} // namespace vemo::server
