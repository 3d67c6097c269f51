#include "Catalogos.h"

#include "RegrasCatalogos.h"

#include "server/core/DbErrors.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/Direitos.h"

#include "platform/data/Errors.h"

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

// --- Base catalogues --------------------------------------------------------------------------

// The CID-10 is shipped data: no row is ever written.
void recusaTudo(Session&, const QVariant&, const Delta&, DeltaRow&)
{
    raiseUserMessage(fMsgCadastroBase());
}

// A family of the CBO may be added (for a new occupation) but a shipped or
// saved one is never changed.
void recusaAlteracaoFamilia(Session&, const QVariant&, const Delta&, DeltaRow& row)
{
    if (row.state != RowState::Inserted)
        raiseUserMessage(fMsgCadastroBase());
}

DataPacket pacote(const QList<FieldDef>& campos)
{
    DataPacket p;
    p.fields = campos;
    return p;
}

Args fNTEP_CNAE(Session& s, const Args& args)
{
    const PgResult r = pgExec(s.connection(), sqlNtepCnae(), {fClasseNtep(argText(args, 0))});
    QList<NtepLinha> linhas;
    for (int row = 0; row < r.rowCount(); ++row)
        linhas.append(NtepLinha{r.text(row, 0), r.text(row, 1), r.text(row, 2)});
    DataPacket p = pacote({FieldDef{QStringLiteral("CAP"), FieldType::String, 5},
                           FieldDef{QStringLiteral("DESCRICAO"), FieldType::String, 150},
                           FieldDef{QStringLiteral("INTERVALOS"), FieldType::Memo}});
    for (const NtepCapitulo& c : fCapitulosNtep(linhas))
        p.rows.push_back({c.cap, c.descricao, c.intervalos});
    return {Value::packet(p)};
}

Args fCIPA_CNAE(Session& s, const Args& args)
{
    const PgResult r = pgExec(s.connection(), sqlCipaCnae(), {fClasseCnae(argText(args, 0))});
    auto numero = [&r](int row, const char* coluna) {
        const int c = r.columnIndex(QString::fromLatin1(coluna));
        return r.isNull(row, c) ? 0 : r.value(row, c).toInt();
    };
    QList<CipaDimen> linhas;
    for (int row = 0; row < r.rowCount(); ++row)
        linhas.append(CipaDimen{numero(row, "Qtde_Efetivos"), numero(row, "Qtde_Suplentes"),
                                numero(row, "Efetivos_Acima"), numero(row, "Suplentes_Acima")});
    const QString grupo = r.rowCount() > 0 ? r.text(0, r.columnIndex(QStringLiteral("Cod_CIPAGrupo"))) : QString();
    DataPacket p = pacote({FieldDef{QStringLiteral("Cod_CIPAGrupo"), FieldType::String, 4},
                           FieldDef{QStringLiteral("Faixa"), FieldType::String, 60},
                           FieldDef{QStringLiteral("Qtde_Efetivos"), FieldType::Integer},
                           FieldDef{QStringLiteral("Qtde_Suplentes"), FieldType::Integer}});
    for (const CipaFaixa& f : fDimensionamentoCIPA(linhas))
        p.rows.push_back({grupo, f.faixa, f.efetivos, f.suplentes});
    return {Value::packet(p)};
}

Args fFamilia_CBO(Session& s, const Args& args)
{
    const PgResult r = pgExec(s.connection(), QStringLiteral("SELECT * FROM CBO_Familia WHERE Cod_Familia = $1"),
                              {fCodFamiliaCBO(argText(args, 0))});
    return {Value::packet(pgPacket(r))};
}

// --- Legal frameworks -------------------------------------------------------------------------

bool semValor(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toLongLong() == 0;
}

class EnqLegal {
public:
    EnqLegal(const Delta& delta, DeltaRow& row) : m_delta(delta), m_row(row) {}

    int indice(const char* campo) const { return m_delta.fieldIndex(QString::fromLatin1(campo)); }
    bool alterado(const char* campo) const { return m_row.changed(indice(campo)); }
    QVariant valor(const char* campo) const { return m_row.newValues.value(indice(campo)); }

    // Writes a value into the row; the change must be able to carry it.
    void grava(const char* campo, const QVariant& valor)
    {
        const int i = indice(campo);
        if (i < 0 || i >= m_row.newValues.size())
            throw DatabaseError(QStringLiteral("O campo %1 não veio nas alterações").arg(QString::fromLatin1(campo)));
        m_row.newValues[i] = valor;
    }
    // A name shown with the row: written when the change carries its field.
    void nome(const char* campo, const QString& valor)
    {
        const int i = indice(campo);
        if (i >= 0 && i < m_row.newValues.size())
            m_row.newValues[i] = valor;
    }

private:
    const Delta& m_delta;
    DeltaRow& m_row;
};

QString textoDe(Session& s, const QString& sql, const QVariant& id, int coluna = 0)
{
    const PgResult r = pgExec(s.database(), sql, {id});
    return r.rowCount() > 0 ? r.text(0, coluna) : QString();
}

// Only the maintenance user creates, deletes or re-points a framework. What
// it cites hangs together: a regulation of the framework's body and a
// reference of its kind; changing the body (the kind) drops a regulation (a
// reference) that the change does not replace. The four names shown with the
// framework are read from what it cites.
void regrasEnqLegal(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    QStringList alterados;
    for (int i = 0; i < delta.fields.size(); ++i) {
        if (row.changed(i))
            alterados.append(delta.fields[i].name);
    }
    const QString recusa = fRecusaEnqLegal(row.state, alterados, s.user().id);
    if (!recusa.isEmpty())
        raiseUserMessage(recusa);
    if (row.state == RowState::Deleted)
        return;

    EnqLegal enq(delta, row);
    const bool orgaoAlterado = enq.alterado("ID_Orgao");
    const bool tipoAlterado = enq.alterado("ID_Enquadramento");
    if (row.state == RowState::Modified) {
        if (orgaoAlterado && !enq.alterado("ID_Regulamentacao"))
            enq.grava("ID_Regulamentacao", QVariant());
        if (tipoAlterado && !enq.alterado("ID_Referencia"))
            enq.grava("ID_Referencia", QVariant());
    }
    const bool regulamentacaoAlterada = enq.alterado("ID_Regulamentacao");
    const bool referenciaAlterada = enq.alterado("ID_Referencia");
    if (!orgaoAlterado && !tipoAlterado && !regulamentacaoAlterada && !referenciaAlterada)
        return;

    const QVariant orgao = enq.valor("ID_Orgao");
    const QVariant tipo = enq.valor("ID_Enquadramento");
    const QVariant regulamentacao = enq.valor("ID_Regulamentacao");
    const QVariant referencia = enq.valor("ID_Referencia");
    QString dscRegulamentacao;
    if (!semValor(regulamentacao)) {
        const PgResult r = pgExec(s.database(),
                                  QStringLiteral("SELECT Descricao FROM Regulamentacoes"
                                                 " WHERE ID_Regulamentacao = $1 AND ID_Orgao = $2"),
                                  {regulamentacao, orgao});
        if (r.rowCount() == 0)
            raiseUserMessage(QStringLiteral("A regulamentação não é do órgão regulamentador escolhido."));
        dscRegulamentacao = r.text(0, 0);
    }
    QString dscReferencia;
    if (!semValor(referencia)) {
        const PgResult r = pgExec(s.database(),
                                  QStringLiteral("SELECT Descricao FROM Referencias"
                                                 " WHERE ID_Referencia = $1 AND ID_Enquadramento = $2"),
                                  {referencia, tipo});
        if (r.rowCount() == 0)
            raiseUserMessage(QStringLiteral("A referência não é do enquadramento escolhido."));
        dscReferencia = r.text(0, 0);
    }
    enq.nome("Siglas_Orgao", textoDe(s, QStringLiteral("SELECT Siglas FROM Orgaos WHERE ID_Orgao = $1"), orgao));
    enq.nome("Dsc_Enquadramento",
             textoDe(s, QStringLiteral("SELECT Descricao FROM Enquadramentos WHERE ID_Enquadramento = $1"), tipo));
    enq.nome("Dsc_Regulamentacao", dscRegulamentacao);
    enq.nome("Dsc_Referencia", dscReferencia);
}

// The eSocial code tables of the work-accident notice (body parts, causing
// agents): every user's searches read them, and the program's dataset on
// each checks the causes of absence (module 135); their rows are written
// under that module's rights.
constexpr int kModuloCausasAfastamento = 135;

ProviderDef tabelaAcidente(ProviderDef p)
{
    p = withoutRightsCheck(std::move(p));
    p.beforeUpdateRow = [](Session& s, const QVariant&, const Delta&, DeltaRow& row) {
        if (row.state == RowState::Unmodified || !s.registry().userLoginRequired())
            return;
        const int op = row.state == RowState::Inserted ? opIncluir
            : row.state == RowState::Deleted           ? opExcluir
                                                       : opAlterar;
        checkModuleRights(s, {kModuloCausasAfastamento}, {op});
    };
    return p;
}

} // namespace

void registerCatalogos(Registry& registry)
{
    ProviderDef cid10 = tableProvider(QStringLiteral("DspCID10"), QStringLiteral("CID10"), QStringLiteral("Cod_CID10"), {2});
    cid10.beforeUpdateRow = recusaTudo;
    registry.addProvider(QStringLiteral("TDMCID10"), cid10);

    ProviderDef cbo = tableProvider(QStringLiteral("DspCBO_Ocupacoes"), QStringLiteral("CBO_Ocupacoes"),
                                    QStringLiteral("ID_CBO"), {3});
    cbo.uniqueFields = {QStringLiteral("Cod_CBO")};
    registry.addProvider(QStringLiteral("TDMCBO"), cbo);
    ProviderDef familia = tableProvider(QStringLiteral("DspCBO_Familia"), QStringLiteral("CBO_Familia"),
                                   QStringLiteral("Cod_Familia"));
    familia.beforeUpdateRow = recusaAlteracaoFamilia;
    registry.addProvider(QStringLiteral("TDMCBO"), familia);
    registry.addMethod(QStringLiteral("TDMCBO"), QStringLiteral("fFamilia_CBO"), fFamilia_CBO);

    registry.addProvider(QStringLiteral("TDMFuncoes"),
                         tableProvider(QStringLiteral("DspFuncoes"), QStringLiteral("Funcoes"), QStringLiteral("ID_Funcao")));

    ProviderDef cnae = tableProvider(QStringLiteral("DspCNAE"), QStringLiteral("CNAE"), QStringLiteral("ID_CNAE"), {1});
    cnae.uniqueFields = {QStringLiteral("Cod_CNAE")};
    registry.addProvider(QStringLiteral("TDMCNAE"), cnae);
    registry.addMethod(QStringLiteral("TDMCNAE"), QStringLiteral("fNTEP_CNAE"), fNTEP_CNAE);
    registry.addMethod(QStringLiteral("TDMCNAE"), QStringLiteral("fCIPA_CNAE"), fCIPA_CNAE);

    ProviderDef enqLegais = tableProvider(QStringLiteral("DspEnq_Legais"), QStringLiteral("Enq_Legais"),
                                          QStringLiteral("ID_EnqLegal"), {109});
    enqLegais.beforeUpdateRow = regrasEnqLegal;
    registry.addProvider(QStringLiteral("TDMCadastros"), enqLegais);
    registry.addProvider(QStringLiteral("TDMCadastros"),
                         tabelaAcidente(tableProvider(QStringLiteral("DspParteAtiginda"), QStringLiteral("ParteAtiginda"),
                                                      QStringLiteral("ID_ParteAtingida"), {139})));
    registry.addProvider(QStringLiteral("TDMCadastros"),
                         tabelaAcidente(tableProvider(QStringLiteral("DspAgenteCausador"), QStringLiteral("AgenteCausador"),
                                                      QStringLiteral("ID_AgenteCausador"), {140})));
    // eSocial table 28 (hazardous, unhealthy and special activities): read
    // by the searches of a map's positions; its rows come with the eSocial
    // catalogues, never from a client: the provider writes nothing.
    ProviderDef ativPericInsal = withoutRightsCheck(tableProvider(QStringLiteral("DspAtivPericInsal"),
                                                                  QStringLiteral("AtivPericInsal"),
                                                                  QStringLiteral("ID_AtivPericInsal"), {141}));
    ativPericInsal.updateTable.clear();
    registry.addProvider(QStringLiteral("TDMCadastros"), ativPericInsal);
}

} // namespace vemo::server
