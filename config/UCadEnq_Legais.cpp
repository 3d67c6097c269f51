/*
 * Edits a legal framework whose four pick lists work as two pairs: body with regulation, kind with
 * reference. Showing a record gives each list at most the cited row, built from the id and name in
 * the record, so no list query runs until the user drops one down. The drop-down loads the full
 * list and remembers the current body or kind. The choice handlers compare against that memory
 * and, on a difference, clear the dependent id and reload its list. Before saving, the names on
 * screen are copied into the record beside the ids.
 */
#include "UCadEnq_Legais.h"

#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"

namespace vemo {

namespace {

// The aliases here and in the next queries must match the key and list fields given to lista() and
// the columns built in pRegistroMostrado, because the same combo box reads first the one-row list
// and later this full one. A cited body whose Status is not 0 still shows from the record but is
// missing once the list is dropped down.
const QString kOrgaos = QStringLiteral("SELECT CAST(ID_Orgao AS SMALLINT) AS ID_Orgao, Siglas AS Siglas_Orgao FROM Orgaos"
                                       " WHERE Status = 0 ORDER BY Siglas_Orgao");
const QString kEnquadramentos = QStringLiteral("SELECT ID_Enquadramento, Descricao AS Dsc_Enquadramento"
                                               " FROM Enquadramentos WHERE Status = 0 ORDER BY Dsc_Enquadramento");
const QString kRegulamentacoes = QStringLiteral("SELECT ID_Regulamentacao, Descricao AS Dsc_Regulamentacao"
                                                " FROM Regulamentacoes WHERE ID_Orgao = %1 AND Status = 0");
const QString kReferencias = QStringLiteral("SELECT ID_Referencia, Descricao AS Dsc_Referencia"
                                            " FROM Referencias WHERE ID_Enquadramento = %1 AND Status = 0");

// Null, invalid and 0 all count as nothing chosen, so callers need a single test before using an
// id.
bool semValor(const QVariant& v)
{
    return v.isNull() || !v.isValid() || v.toInt() == 0;
}

} // namespace

TFrmCadEnq_Legais::TFrmCadEnq_Legais(QWidget* parent) : TFrmCadastro(109, parent)
{
    setObjectName(QStringLiteral("FrmCadEnq_Legais"));
    SetCaption(QStringLiteral("Enquadramentos Legais"));
    CmbOrgao = lista("LbOrgao", QStringLiteral("Órgão Regulamentador"), "CmbOrgao", "ID_Orgao", 0, CdsOrgaos, "ID_Orgao",
                     "Siglas_Orgao");
    CmbEnquadramento = lista("LbEnquadramento", QStringLiteral("Enquadramento"), "CmbEnquadramento", "ID_Enquadramento",
                             1, CdsEnquadramentos, "ID_Enquadramento", "Dsc_Enquadramento");
    CmbRegulamentacao = lista("LbRegulamentacao", QStringLiteral("Regulamentação"), "CmbRegulamentacao",
                              "ID_Regulamentacao", 2, CdsRegulamentacoes, "ID_Regulamentacao", "Dsc_Regulamentacao");
    CmbReferencia = lista("LbReferencia", QStringLiteral("Referência"), "CmbReferencia", "ID_Referencia", 3,
                          CdsReferencias, "ID_Referencia", "Dsc_Referencia");
    DBMemoDetalhamento = Campo<DBMemo>("LbDetalhamento", QStringLiteral("Detalhamento"), "DBMemoDetalhamento",
                                       "Detalhamento", 4, 0, 3);
    DBCkbStatus = CampoStatus(0, 2);

    // Dropping a list down loads it; a body or kind remembers what was cited.
    pListaEscolha(CmbOrgao, [this] {
        m_orgao = Cadastro()->FieldByName(QStringLiteral("ID_Orgao"))->Value();
        pRetornaDataSetServer(CdsOrgaos, kOrgaos);
    });
    pListaEscolha(CmbEnquadramento, [this] {
        m_enquadramento = Cadastro()->FieldByName(QStringLiteral("ID_Enquadramento"))->Value();
        pRetornaDataSetServer(CdsEnquadramentos, kEnquadramentos);
    });
    pListaEscolha(CmbRegulamentacao, [this] { pCarregaFilhos(CdsRegulamentacoes, kRegulamentacoes, "ID_Orgao"); });
    pListaEscolha(CmbReferencia, [this] { pCarregaFilhos(CdsReferencias, kReferencias, "ID_Enquadramento"); });
    // Qt emits activated for a choice by the user, even when the same item is picked again, and
    // not for changes made by code. Filling the lists in pRegistroMostrado therefore does not
    // clear a regulation or reference.
    connect(CmbOrgao, qOverload<int>(&QComboBox::activated), this, [this] { Guard([this] { pOrgaoEscolhido(); }); });
    connect(CmbEnquadramento, qOverload<int>(&QComboBox::activated), this,
            [this] { Guard([this] { pEnquadramentoEscolhido(); }); });

    GradeDados->setColumnStretch(1, 1);
    GradeDados->setRowStretch(10, 1);
    resize(640, 420);
}

DBLookupComboBox* TFrmCadEnq_Legais::lista(const char* rotulo, const QString& texto, const char* nome,
                                           const char* campo, int linha, ClientDataSet*& cds, const char* chave,
                                           const char* nomeLista)
{
    cds = new ClientDataSet(this);
    // The object name swaps the control's first three letters for Cds: CmbOrgao gives CdsOrgao,
    // without the final s of the member CdsOrgaos.
    cds->setObjectName(QStringLiteral("Cds") + QString::fromLatin1(nome).mid(3));
    auto* cmb = Campo<DBLookupComboBox>(rotulo, texto, nome, campo, linha, 0, 2);
    cmb->SetListDataSet(cds);
    cmb->SetKeyField(QString::fromLatin1(chave));
    cmb->SetListField(QString::fromLatin1(nomeLista));
    return cmb;
}

// Puts the parent id of the current record into the query and loads the dependent list. With body
// 4 the condition becomes ID_Orgao = 4. With no parent chosen it returns early and leaves the list
// as it was.
void TFrmCadEnq_Legais::pCarregaFilhos(ClientDataSet* Cds, const QString& sSQL, const char* sPai)
{
    const Field* pai = Cadastro()->FieldByName(QString::fromLatin1(sPai));
    if (semValor(pai->Value()))
        return;
    pRetornaDataSetServer(Cds, sSQL.arg(pai->AsInteger()));
}

void TFrmCadEnq_Legais::pRegistroMostrado()
{
    // Each list first holds what the framework cites, by the names kept
    // with it.
    ClientDataSet* ds = Cadastro();
    const struct {
        ClientDataSet* cds;
        const char* chave;
        const char* nome;
        int tamanho;
    } listas[] = {{CdsOrgaos, "ID_Orgao", "Siglas_Orgao", 15},
                  {CdsEnquadramentos, "ID_Enquadramento", "Dsc_Enquadramento", 100},
                  {CdsRegulamentacoes, "ID_Regulamentacao", "Dsc_Regulamentacao", 100},
                  {CdsReferencias, "ID_Referencia", "Dsc_Referencia", 30}};
    for (const auto& l : listas) {
        DataPacket p;
        p.fields = {FieldDef{QString::fromLatin1(l.chave), FieldType::SmallInt},
                    FieldDef{QString::fromLatin1(l.nome), FieldType::String, l.tamanho}};
        const Field* chave = ds->FieldByName(QString::fromLatin1(l.chave));
        // An id of 7 gives a list of one row and the combo can show its name; a null or 0 id gives
        // a list with columns but no rows.
        if (!semValor(chave->Value()))
            p.rows.push_back({chave->AsInteger(), ds->FieldByName(QString::fromLatin1(l.nome))->AsString()});
        l.cds->Close();
        l.cds->SetData(p);
    }
    // Active is tested first, so the user's id is not read from a closed dataset; in that case the
    // four lists stay disabled.
    const bool manutencao = DM1->CdsUsuConn->Active()
                            && DM1->CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger()
                                   == kID_UsuarioManutencao;
    for (DBLookupComboBox* c : {CmbOrgao, CmbEnquadramento, CmbRegulamentacao, CmbReferencia})
        c->setEnabled(manutencao);
}

// Expects the record's field to hold the new choice already, since it compares that field with
// m_orgao. Going from body 2 to body 5 clears ID_Regulamentacao, as regulations are listed by
// body, and loads those with ID_Orgao = 5.
void TFrmCadEnq_Legais::pOrgaoEscolhido()
{
    ClientDataSet* ds = Cadastro();
    const QVariant orgao = ds->FieldByName(QStringLiteral("ID_Orgao"))->Value();
    if (orgao == m_orgao)
        return;
    m_orgao = orgao;
    if (!ds->IsEditing())
        ds->Edit();
    ds->FieldByName(QStringLiteral("ID_Regulamentacao"))->Clear();
    // Closed before the reload, so that if the new body has no value and pCarregaFilhos returns
    // early, the old body's regulations are not left on offer.
    CdsRegulamentacoes->Close();
    pCarregaFilhos(CdsRegulamentacoes, kRegulamentacoes, "ID_Orgao");
}

void TFrmCadEnq_Legais::pEnquadramentoEscolhido()
{
    ClientDataSet* ds = Cadastro();
    const QVariant tipo = ds->FieldByName(QStringLiteral("ID_Enquadramento"))->Value();
    if (tipo == m_enquadramento)
        return;
    m_enquadramento = tipo;
    if (!ds->IsEditing())
        ds->Edit();
    ds->FieldByName(QStringLiteral("ID_Referencia"))->Clear();
    CdsReferencias->Close();
    pCarregaFilhos(CdsReferencias, kReferencias, "ID_Enquadramento");
}

void TFrmCadEnq_Legais::pValidaRegistro()
{
    // The names shown with the framework (the server reads them again from
    // what it cites).
    ClientDataSet* ds = Cadastro();
    const struct {
        DBLookupComboBox* cmb;
        const char* campo;
    } nomes[] = {{CmbOrgao, "Siglas_Orgao"},
                 {CmbEnquadramento, "Dsc_Enquadramento"},
                 {CmbRegulamentacao, "Dsc_Regulamentacao"},
                 {CmbReferencia, "Dsc_Referencia"}};
    for (const auto& n : nomes) {
        // The key decides, not the text on screen: with no key the stored name is blanked whatever
        // the combo still shows.
        const QString texto = semValor(n.cmb->KeyValue()) ? QString() : n.cmb->currentText();
        Field* f = ds->FieldByName(QString::fromLatin1(n.campo));
        if (f->AsString() != texto)
            f->SetAsString(texto);
    }
}

void TFrmCadEnq_Legais::FormClose()
{
    TFrmCadastro::FormClose();
    for (ClientDataSet* c : {CdsOrgaos, CdsEnquadramentos, CdsRegulamentacoes, CdsReferencias})
        c->Close();
}

} // namespace vemo

#include "moc_UCadEnq_Legais.cpp"
