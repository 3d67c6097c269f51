#include "UCadFuncionarioBase.h"

#include "UFuncionarioRegras.h"

#include "core/MainWindowState.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UPermissao.h"
#include "core/UServerClasses.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/TagHint.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace vemo {

using namespace employees;

namespace {



// The dataset holds a row (also one appended and not yet posted).
bool fTemLinha(const ClientDataSet* Cds)
{
    return Cds->Active() && (Cds->IsEditing() || !Cds->IsEmpty());
}

void pEdita(ClientDataSet* ds)
{
    if (!ds->IsEditing())
        ds->Edit();
}

} // namespace

Field* fCampoDe(ClientDataSet* ds, const char* sCampo)
{
    return ds->FieldByName(QString::fromLatin1(sCampo));
}

int fInteiroDe(const ClientDataSet* ds, const char* sCampo, int iPadrao)
{
    const Field* f = ds->Active() ? ds->FindField(QString::fromLatin1(sCampo)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : iPadrao;
}

TFrmCadFuncionarioBase::TFrmCadFuncionarioBase(qint16 iModulo, QWidget* parent) : TFrmCadastro(iModulo, parent)
{
    CdsPess_Fisica = fDetalhe("CdsPess_Fisica", "DpsPess_Fisica", "ID_Pessoa");
    CdsFunc_Ad = fDetalhe("CdsFunc_Ad", "DspFunc_Ad", "ID_Funcionario");
    CdsFunc_Obs = fDetalhe("CdsFunc_Obs", "DspFunc_Obs", "ID_Funcionario");
    CdsCli_Funcionario = fDetalhe("CdsCli_Funcionario", "DspCli_Funcionario", "ID_Funcionario");
    DsPess_Fisica = new DataSource(CdsPess_Fisica, this);
    DsFunc_Ad = new DataSource(CdsFunc_Ad, this);
    DsFunc_Obs = new DataSource(CdsFunc_Obs, this);
    DsCli_Funcionario = new DataSource(CdsCli_Funcionario, this);
    AdicionaDetalhe(CdsPess_Fisica, QStringLiteral("ID_Pessoa"));
    AdicionaDetalhe(CdsFunc_Ad, QStringLiteral("ID_Funcionario"));
    AdicionaDetalhe(CdsFunc_Obs, QStringLiteral("ID_Funcionario"));
    AdicionaDetalhe(CdsCli_Funcionario, QStringLiteral("ID_Funcionario"), false);

    EdCod_Funcionario = new QLineEdit(this);
    EdCod_Funcionario->setObjectName(QStringLiteral("EdCod_Funcionario"));
    // Digits, backspace and the decimal comma.
    EdCod_Funcionario->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]{0,9}")), EdCod_Funcionario));
    EdIdade = new QLineEdit(this);
    EdIdade->setObjectName(QStringLiteral("EdIdade"));
    EdIdade->setReadOnly(true);
}

int TFrmCadFuncionarioBase::IDCliente()
{
    return mainWindowState().LbPesquisarPor.Tag;
}

QString TFrmCadFuncionarioBase::NomeCliente()
{
    return mainWindowState().LbPesquisarPor.Hint;
}

int TFrmCadFuncionarioBase::Marcador()
{
    const Field* f = DM1->CdsClientes->FindField(QStringLiteral("Funcionario"));
    return f ? f->Tag() : 0;
}

ClientDataSet* TFrmCadFuncionarioBase::fDetalhe(const char* sNome, const char* sProvedor, const char* sChave)
{
    auto* cds = new ClientDataSet(this);
    cds->setObjectName(QString::fromLatin1(sNome));
    cds->SetProviderName(QString::fromLatin1(sProvedor));
    cds->SetRemoteServer(DM1->DMFuncionarios);
    const auto direito = [this](ClientDataSet&) {
        if (m_modo == 1)
            fPermissao(1, 160, 0, nivModulo, opAlterar, true, true);
    };
    cds->BeforeInsert = direito;
    cds->BeforeEdit = direito;
    const QString chave = QString::fromLatin1(sChave);
    cds->AfterInsert = [this, chave](ClientDataSet& d) {
        if (IDPessoa() > 0)
            d.FieldByName(chave)->SetAsInteger(IDPessoa());
    };
    return cds;
}

int TFrmCadFuncionarioBase::IDPessoa() const
{
    const Field* id = Cadastro()->FieldByName(QStringLiteral("ID_Pessoa"));
    return id->IsNull() || id->AsInteger() <= 0 ? -1 : id->AsInteger();
}

void TFrmCadFuncionarioBase::pAbreDetalhe(ClientDataSet* Cds, const QList<int>& lParametros,
                                          const std::function<void(ClientDataSet*)>& pPadroes)
{
    Cds->Close();
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    for (qsizetype i = 0; i < lParametros.size() && i < Cds->params().count(); ++i)
        Cds->params()[int(i)].value = lParametros[i];
    Cds->Open();
    // A saved employee's missing row is added only when the user edits it.
    if (pPadroes && Cds->IsEmpty() && m_modo != 1) {
        Cds->Append();
        pPadroes(Cds);
    }
}

void TFrmCadFuncionarioBase::pPadroesFunc_Ad(ClientDataSet* Cds)
{
    for (const char* c : {"Tipo_Sanguineo", "Raca", "Deficiencia", "Enq_Deficiencia"})
        fCampoDe(Cds, c)->SetAsInteger(0);
    fCampoDe(Cds, "Obito")->SetAsInteger(1);
}

void TFrmCadFuncionarioBase::pNovoRegistro()
{
    ClientDataSet* ds = Cadastro();
    Field* encontrado = fCampoDe(ds, "Funcionario");
    m_modo = encontrado->Tag() > 0 ? 2 : 0;
    if (m_modo == 0) {
        for (const char* papel : {"Usuario", "Empresa", "Prospect", "Cliente", "Fornecedor", "Parceiro", "Cli_Parceiro",
                                  "Contato", "Profissional"})
            fCampoDe(ds, papel)->SetAsInteger(0);
    } else {
        // A person who already exists keeps who created it and its status.
        for (const char* c : {"Status", "ID_Usu_Cad"}) {
            Field* f = fCampoDe(ds, c);
            f->SetValue(f->OldValue());
        }
    }
    encontrado->SetAsInteger(1);
}

void TFrmCadFuncionarioBase::pRegistroMostrado()
{
    ClientDataSet* ds = Cadastro();
    if (!ds->IsEditing())
        m_modo = 1;
    // A person found by the pre-check is saved as the row it is.
    if (m_modo == 2)
        SetTag(this, 1);
    const int id = IDPessoa();
    pAbreDetalhe(CdsPess_Fisica, {id}, [this](ClientDataSet* c) { pPadroesPess_Fisica(c); });
    pAbreDetalhe(CdsFunc_Ad, {id}, [this](ClientDataSet* c) { pPadroesFunc_Ad(c); });
    pAbreDetalhe(CdsFunc_Obs, {id}, [](ClientDataSet*) {});
    pAbreVinculo();
    m_cpfMostrado = fCampoDe(ds, "Nro_Docto")->AsString();
    m_hoje = QDate::fromString(fExisteServer(QStringLiteral("SELECT to_char(CURRENT_DATE, 'YYYY-MM-DD') AS Hoje"),
                                             QStringLiteral("Hoje"), QString()),
                               Qt::ISODate);
    if (!m_hoje.isValid())
        m_hoje = QDate::currentDate();
    pMostraIdade();
    m_idadeMostrada = EdIdade->text();
}

void TFrmCadFuncionarioBase::pAbreVinculo()
{
    pAbreDetalhe(CdsCli_Funcionario, {IDCliente(), IDPessoa()}, nullptr);
    pVinculoMostrado();
}

void TFrmCadFuncionarioBase::pVinculoMostrado()
{
    m_codigoMostrado =
        CdsCli_Funcionario->IsEmpty() ? QString() : fCampoDe(CdsCli_Funcionario, "Cod_Funcionario")->AsString();
    EdCod_Funcionario->setText(m_codigoMostrado);
}

void TFrmCadFuncionarioBase::pMostraIdade()
{
    const Field* nascimento =
        CdsPess_Fisica->Active() ? CdsPess_Fisica->FindField(QStringLiteral("Dta_Nascimento")) : nullptr;
    EdIdade->setText(nascimento && !nascimento->IsNull() ? fIdade(nascimento->AsDate(), m_hoje) : QString());
}

void TFrmCadFuncionarioBase::pAntesAplicar()
{
    // A new employee's observation row waits for its text: a save before it
    // is typed (the admission's, which saves the employee first) sends none,
    // so a later Confirmar has nothing to delete.
    ClientDataSet* obs = CdsFunc_Obs;
    if (!fTemLinha(obs) || !fCampoDe(obs, "Obs")->AsString().trimmed().isEmpty())
        return;
    if (obs->State() == DataSetState::Insert)
        obs->Cancel();
    else if (obs->UpdateStatus() == RowState::Inserted)
        obs->Delete();
}

void TFrmCadFuncionarioBase::pAntesConfirmar()
{
    // An empty observation is not stored; a stored one emptied is deleted.
    if (fTemLinha(CdsFunc_Obs) && fCampoDe(CdsFunc_Obs, "Obs")->AsString().trimmed().isEmpty()) {
        if (CdsFunc_Obs->State() == DataSetState::Insert)
            CdsFunc_Obs->Cancel();
        else if (!CdsFunc_Obs->IsEmpty()) {
            if (CdsFunc_Obs->IsEditing())
                CdsFunc_Obs->Post();
            CdsFunc_Obs->Delete();
        }
    }
    // A saved employee's code changed without a change of the person.
    if (m_modo == 1 && !Cadastro()->IsEditing() && EdCod_Funcionario->text() != m_codigoMostrado
        && fTemLinha(CdsCli_Funcionario))
        pAtualizaVinculo();
}

void TFrmCadFuncionarioBase::pValidaRegistro()
{
    if (m_modo != 1 && !fTemLinha(CdsCli_Funcionario))
        pCriaVinculo();
    if (fTemLinha(CdsCli_Funcionario))
        pAtualizaVinculo();
}

void TFrmCadFuncionarioBase::pCriaVinculo()
{
    ClientDataSet* v = CdsCli_Funcionario;
    v->Append();
    fCampoDe(v, "ID_Cliente")->SetAsInteger(IDCliente());
    if (IDPessoa() > 0)
        fCampoDe(v, "ID_Funcionario")->SetAsInteger(IDPessoa());
    fCampoDe(v, "Cliente")->SetAsInteger(Marcador() > 1 ? 0 : 1);
    fCampoDe(v, "Vinculo")->SetAsInteger(0);
    fCampoDe(v, "Cobrar")->SetAsInteger(0);
    fCampoDe(v, "Afastado")->SetAsInteger(1);
    fCampoDe(v, "Estabilidade")->SetAsInteger(1);
    fCampoDe(v, "SituacaoFolha")->SetAsInteger(0);
    fCampoDe(v, "MembroCIPA")->SetAsInteger(0);
    fCampoDe(v, "Status")->SetAsInteger(fStatusNovoVinculo());
    fCampoDe(v, "ID_Usu_Cad")->SetAsInteger(fIDUsuarioLogado());
    pCamposNovoVinculo(v);
    m_codigoMostrado.clear();
}

void TFrmCadFuncionarioBase::pAtualizaVinculo()
{
    ClientDataSet* v = CdsCli_Funcionario;
    ClientDataSet* ds = Cadastro();
    pEdita(v);
    const struct {
        const char* de;
        const char* para;
    } copias[] = {{"Nome", "Nome_Funcionario"},
                  {"Fantasia", "Apelido_Funcionario"},
                  {"Nro_Docto", "CPF"},
                  {"NroDocto_Obrig", "NroDocto_Obrig"},
                  {"IE_RG", "RG"},
                  {"CCM_NIT", "NIT"}};
    for (const auto& c : copias)
        fCampoDe(v, c.para)->SetValue(fCampoDe(ds, c.de)->Value());
    if (CdsPess_Fisica->Active() && !CdsPess_Fisica->IsEmpty())
        fCampoDe(v, "Dta_Nascimento")->SetValue(fCampoDe(CdsPess_Fisica, "Dta_Nascimento")->Value());
    // A changed code: the typed number when at least 1, else none (a new
    // link row then takes the client's next code on the server).
    if (EdCod_Funcionario->text() != m_codigoMostrado) {
        const int codigo = EdCod_Funcionario->text().section(u',', 0, 0).toInt();
        if (codigo > 0)
            fCampoDe(v, "Cod_Funcionario")->SetAsInteger(codigo);
        else
            fCampoDe(v, "Cod_Funcionario")->Clear();
    }
    v->Post();
}

void TFrmCadFuncionarioBase::pRegistroGravado()
{
    m_modo = 1;
}

void TFrmCadFuncionarioBase::pRegistroSalvo()
{
    m_modo = 1;
    if (!m_doctoAntigo.isEmpty()) {
        TDMClientesClient(DM1->SQLConn).fNormalizaDocumento(m_doctoAntigo);
        m_doctoAntigo.clear();
    }
    m_cpfMostrado = fCampoDe(Cadastro(), "Nro_Docto")->AsString();
    m_idadeMostrada = EdIdade->text();
    // The code the server gave shows; the client's list holds the employee.
    pAbreVinculo();
    ClientDataSet* lista = DM1->CdsCli_Funcionarios;
    if (lista->Active() && !lista->params().isEmpty()) {
        lista->Close();
        lista->Open();
        lista->Locate(QStringLiteral("ID_Funcionario"), IDPessoa());
    }
}

void TFrmCadFuncionarioBase::FormClose()
{
    ClientDataSet* ds = Cadastro();
    fCampoDe(ds, "Funcionario")->SetTag(0);
    for (const char* c : {"Nro_Docto", "CCM_NIT"})
        fCampoDe(ds, c)->SetRequired(false);
    DM1->CdsCli_Funcionarios->SetTag(0);
    TFrmCadastro::FormClose();
}

} // namespace vemo

#include "moc_UCadFuncionarioBase.cpp"
