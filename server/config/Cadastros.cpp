#include "Cadastros.h"

#include "server/catalogos/RegrasCatalogos.h"
#include "server/core/DbErrors.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"

#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"

namespace vemo::server {

namespace {

// A catalogue's provider: every column of its table, the row of a key by
// default, the module it serves and the columns its duplicate rules compare.
ProviderDef cadastro(const char* nome, int modulo, const char* tabela, const char* chave,
                     QStringList unicos = {QStringLiteral("Descricao")})
{
    ProviderDef p = tableProvider(QString::fromLatin1(nome), QString::fromLatin1(tabela), QString::fromLatin1(chave),
                                  {modulo});
    p.uniqueFields = std::move(unicos);
    return p;
}

// The first rows of some tables are the system's own: no one changes or
// removes them, whatever the client sends.
ProviderDef comLinhasFixas(ProviderDef p, int ultimaFixa)
{
    const QString chave = p.keyFields.first();
    p.beforeUpdateRow = [chave, ultimaFixa](Session&, const QVariant&, const Delta& delta, DeltaRow& row) {
        if (row.state == RowState::Inserted)
            return;
        const int campo = delta.fieldIndex(chave);
        const QVariant antiga = campo >= 0 ? row.oldValues.value(campo) : QVariant();
        if (antiga.isValid() && !antiga.isNull() && antiga.toInt() <= ultimaFixa)
            raiseUserMessage(fMsgOperacaoNaoPermitida());
    };
    return p;
}

// The eSocial flag of an absence motive (tabeSocial 0: the row is one of
// the eSocial table's) is the maintenance user's: anyone else gives a new
// motive no other value than 1 and never changes a stored one's.
ProviderDef comFlagESocialManutencao(ProviderDef p)
{
    p.beforeUpdateRow = [](Session& s, const QVariant&, const Delta& delta, DeltaRow& row) {
        const int campo = delta.fieldIndex(QStringLiteral("tabeSocial"));
        if (campo < 0 || s.user().id == kIdUsuarioManutencao)
            return;
        const QVariant novo = row.newValues.value(campo);
        const bool recusa = row.state == RowState::Inserted ? novo.isValid() && !novo.isNull() && novo.toInt() != 1
                                                             : row.state == RowState::Modified && row.changed(campo);
        if (recusa)
            raiseUserMessage(fMsgCadastroBase());
    };
    return p;
}

// A provider shared by several modules (one dataset of the client).
ProviderDef modulos(ProviderDef p, QList<int> ids)
{
    p.modules = std::move(ids);
    return p;
}

} // namespace

QString fMsgOperacaoNaoPermitida()
{
    return QStringLiteral("Não é possível efetuar esta operação. Para mais informações, consulte o Supervisor Vemo® ou o "
                          "Suporte Técnico.");
}

// The catalogues of modules that the reference tables do not list answer to
// the modules whose windows open them (fModulosDoAbridor, UserRights.h).
void registerCadastros(Registry& registry)
{
    const QString cadastros = QStringLiteral("TDMCadastros");
    for (const ProviderDef& p : {
             cadastro("DspFon_Geradoras", 110, "Fon_Geradoras", "ID_FonGeradora"),
             cadastro("DspMei_Propagacao", 111, "Mei_Propagacao", "ID_MeiPropagacao"),
             cadastro("DspVia_Penetracao", 112, "Via_Penetracao", "ID_ViaPenetracao"),
             cadastro("DspPos_DanSaude", 113, "Pos_DanSaude", "ID_PosDanSaude"),
             cadastro("DspCon_Laudos", 114, "Con_Laudos", "ID_ConLaudo"),
             cadastro("DspRec_Medicas", 115, "Rec_Medicas", "ID_RecMedica"),
             withoutDeletes(cadastro("DspRegioes", 120, "Regioes", "ID_Regiao"), fMsgOperacaoNaoPermitida()),
             cadastro("DspMidias", 122, "Midias", "ID_Midia"),
             cadastro("DspMot_CancContr", 123, "Mot_CancContr", "ID_MotCancContr"),
             cadastro("DspGHE", 125, "GHE", "ID_GHE"),
             cadastro("DspCoberturas", 126, "Coberturas", "ID_Cobertura"),
             cadastro("DspEstruturas", 127, "Estruturas", "ID_Estrutura"),
             cadastro("DspJanelas", 128, "Janelas", "ID_Janela"),
             cadastro("DspPisos", 129, "Pisos", "ID_Piso"),
             cadastro("DspVentilacoes", 130, "Ventilacoes", "ID_Ventilacao"),
             cadastro("DspIluminacoes", 131, "Iluminacoes", "ID_Iluminacao"),
             cadastro("DspMedicamentos", 132, "Medicamentos", "ID_Medicamento"),
             cadastro("DspPar_Audio", 133, "Par_Audio", "ID_ParAudio"),
             cadastro("DspPar_AcVisual", 134, "Par_AcVisual", "ID_ParAcVisual"),
             comFlagESocialManutencao(cadastro("DspMotAfast", 135, "MotAfast", "ID_MotAfast")),
             comLinhasFixas(cadastro("DspMot_CancTit", 137, "Mot_CancTit", "ID_MotCancTit"), 2),
             withoutDeletes(comLinhasFixas(cadastro("DspTipos_Compromisso", 138, "Tipos_Compromisso", "ID_TipoCompromisso"), 6),
                            fMsgOperacaoNaoPermitida()),
             cadastro("DspUni_Medida", 9, "Uni_Medida", "ID_UniMedida"),
             cadastro("DspEPC", 8, "EPC", "ID_EPC", {QStringLiteral("Descricao_Abrev")}),
             cadastro("DspTec_Utilizadas", 10, "Tec_Utilizadas", "ID_TecUtilizada",
                      {QStringLiteral("Descricao"), QStringLiteral("Descricao_Abrev")}),
             // Actions (12) and proposed control measures (13): one table, told apart by Tipo_Medida.
             modulos(cadastro("DspMed_Controle", 12, "Med_Controle", "ID_MedControle"), {12, 13}),
         })
        registry.addProvider(cadastros, p);

    // The exams' biological materials: filled by the installation from the register list.
    registry.addProvider(QStringLiteral("TDMProdutos"), cadastro("DspMat_Biologicos", 104, "Mat_Biologicos", "ID_MatBiologico"));
    // Protective equipment: its type and maker travel with the row and are
    // never written through it.
    const QString epi = QStringLiteral("TDMEPI");
    registry.addProvider(epi, cadastro("DspEPI_Tipos", 107, "EPI_Tipos", "ID_EPITipo"));
    registry.addProvider(epi, cadastro("DspEPI_Fabricantes", 106, "EPI_Fabricantes", "ID_EPIFabricante",
                                       {QStringLiteral("Nome"), QStringLiteral("Nro_CNPJ")}));
    ProviderDef equipamento = cadastro("DspEPI", 7, "EPI", "ID_EPI", {QStringLiteral("Nro_CA")});
    equipamento.selectFrom = QStringLiteral(
        "SELECT EPI.*, EPI_Tipos.Descricao AS Dsc_EPITipos, EPI_Fabricantes.Nome AS Nome_Fabricante,"
        " EPI_Fabricantes.Nro_CNPJ FROM EPI"
        " LEFT JOIN EPI_Tipos ON EPI_Tipos.ID_EPITipo = EPI.ID_EPITipo"
        " LEFT JOIN EPI_Fabricantes ON EPI_Fabricantes.ID_EPIFabricante = EPI.ID_EPIFabricante");
    equipamento.statement = equipamento.selectFrom + QStringLiteral(" WHERE EPI.ID_EPI = :ID_EPI");
    equipamento.readOnlyFields = {QStringLiteral("Dsc_EPITipos"), QStringLiteral("Nome_Fabricante"),
                                  QStringLiteral("Nro_CNPJ")};
    registry.addProvider(epi, equipamento);
    registry.addProvider(QStringLiteral("TDMPla_Contas"), cadastro("DspCto_Custos", 22, "Cto_Custos", "ID_CtoCusto"));

    // Equipment and the history of its calibrations, saved together.
    registry.addProvider(QStringLiteral("TDMEquipamentos"),
                         cadastro("DspEquipamentos", 11, "Equipamentos", "ID_Equipamento",
                                  {QStringLiteral("Descricao"), QStringLiteral("Nro_Serie")}));
    ProviderDef afericoes;
    afericoes.name = QStringLiteral("DspEquip_Afericoes");
    afericoes.statement = QStringLiteral(
        "SELECT ID_Equipamento, Dta_Afericao FROM Equip_Afericoes WHERE ID_Equipamento = :ID_Equipamento"
        " ORDER BY Dta_Afericao");
    afericoes.updateTable = QStringLiteral("Equip_Afericoes");
    afericoes.keyFields = {QStringLiteral("ID_Equipamento"), QStringLiteral("Dta_Afericao")};
    // Written under the equipment's edit right, as its form asks for every
    // change of the history.
    afericoes.rightsModules = {11};
    afericoes.applyOperation = opAlterar;
    afericoes.allowCommandText = false;
    registry.addProvider(QStringLiteral("TDMEquipamentos"), afericoes);
}

} // namespace vemo::server
