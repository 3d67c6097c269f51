#include "UCadPessoaJuridica.h"

#include "UCadCli_Contratos.h"
#include "UCliListas.h"
#include "UFornecedoresRegras.h"
#include "UPessoaRegras.h"

#include "core/UControlesPessoa.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UModulos.h"
#include "core/UPaginaCadastro.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UPesquisaServidor.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"
#include "core/UValidacao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/remote/RemoteProviderConnection.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

namespace {

bool fTemLinhaJuridica(const ClientDataSet* Cds)
{
    return Cds->Active() && (Cds->IsEditing() || !Cds->IsEmpty());
}

} // namespace

TFrmCadPessoaJuridica::TFrmCadPessoaJuridica(qint16 iModulo, const char* sPapel,
                                             remote::RemoteProviderConnection* Conexao, QWidget* parent)
    : TFrmCadastro(iModulo, parent), m_papel(sPapel), m_conexao(Conexao)
{
    Controles = new clients::ControlesPessoa(this);
    CdsPess_Juridica = fSatelite("CdsPess_Juridica", "DspPess_Juridica");
    CdsPess_Obs = fSatelite("CdsPess_Obs", "DspPess_Obs");
    DsPess_Juridica = new DataSource(CdsPess_Juridica, this);
    DsPess_Obs = new DataSource(CdsPess_Obs, this);
    AdicionaDetalhe(CdsPess_Juridica, QStringLiteral("ID_Pessoa"));
    AdicionaDetalhe(CdsPess_Obs, QStringLiteral("ID_Pessoa"));
}

ClientDataSet* TFrmCadPessoaJuridica::fSatelite(const char* sNome, const char* sProvedor)
{
    auto* cds = new ClientDataSet(this);
    cds->setObjectName(QString::fromLatin1(sNome));
    cds->SetProviderName(QString::fromLatin1(sProvedor));
    cds->SetRemoteServer(m_conexao);
    // A saved person's rows change under the module's edit right.
    const auto direito = [this](ClientDataSet&) {
        if (m_modo == 1)
            fPermissao(fMenuModulo(Modulo()), Modulo(), 0, nivModulo, opAlterar, true, true);
    };
    cds->BeforeInsert = direito;
    cds->BeforeEdit = direito;
    cds->BeforeDelete = direito;
    // A row added while editing belongs to the person shown.
    cds->AfterInsert = [this](ClientDataSet& d) {
        if (IDPessoa() > 0 && d.params().count() > 0)
            if (Field* f = d.FindField(d.params()[d.params().count() - 1].name))
                f->SetAsInteger(IDPessoa());
    };
    return cds;
}

int TFrmCadPessoaJuridica::IDPessoa() const
{
    const Field* id = Cadastro()->FieldByName(QStringLiteral("ID_Pessoa"));
    return id->IsNull() ? -1 : id->AsInteger();
}

int TFrmCadPessoaJuridica::Marcador() const
{
    return Cadastro()->FieldByName(QString::fromLatin1(m_papel))->Tag();
}

void TFrmCadPessoaJuridica::pAbreSatelite(ClientDataSet* Cds, void (*pPadroes)(ClientDataSet*))
{
    Cds->Close();
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    Cds->params()[0].value = IDPessoa() < 1 ? -1 : IDPessoa();
    Cds->Open();
    if (pPadroes && m_modo != 1 && Cds->IsEmpty()) {
        Cds->Append();
        pPadroes(Cds);
    }
}

void TFrmCadPessoaJuridica::pCriaIdentificacao()
{
    DBEdNome = Campo<DBEdit>("LbNome", QStringLiteral("Razão Social"), "DBEdNome", "Nome", 0, 1, 3);
    DBEdFantasia = Campo<DBEdit>("LbFantasia", QStringLiteral("Nome Fantasia"), "DBEdFantasia", "Fantasia", 1, 1);
    DBEdNro_Docto = Campo<DBEdit>("LbNro_Docto", QStringLiteral("Nº CNPJ"), "DBEdNro_Docto", "Nro_Docto", 1, 2);
    DBEdIE_RG = Campo<DBEdit>("LbIE_RG", QStringLiteral("Nº  Insc. Estadual"), "DBEdIE_RG", "IE_RG", 1, 3);
    DBEdCCM_NIT = Campo<DBEdit>("LbCCM_NIT", QStringLiteral("Nº CCM"), "DBEdCCM_NIT", "CCM_NIT", 0, 4);
    LbLibera = Controle<QLabel>("LbLibera", 1, 4);
    LbLibera->setCursor(Qt::PointingHandCursor);
    connect(LbLibera, &QLabel::linkActivated, this, [this] { Guard([this] { LbLiberaClick(); }); });
}

void TFrmCadPessoaJuridica::pCriaEndereco(PaginaCadastro& p, int iLinha)
{
    DataSource* ds = DsPadrao;
    DBEdCep = p.campo<DBEdit>("LbCep", QStringLiteral("CEP"), "DBEdCep", ds, "Cep", iLinha, 0);
    DBEdTipo_End = p.campo<DBEdit>("LbTipo_End", QStringLiteral("Tipo"), "DBEdTipo_End", ds, "Tipo_End", iLinha, 1);
    DBEdEndereco = p.campo<DBEdit>("LbEndereco", QStringLiteral("Endereço"), "DBEdEndereco", ds, "Endereco", iLinha, 2, 2);
    DBEdEnd_Nro = p.campo<DBEdit>("LbEnd_Nro", QStringLiteral("Nº"), "DBEdEnd_Nro", ds, "End_Nro", iLinha, 4);
    DBEdComplemento = p.campo<DBEdit>("LbComplemento", QStringLiteral("Complemento"), "DBEdComplemento", ds,
                                      "Complemento", iLinha + 1, 0);
    DBEdBairro = p.campo<DBEdit>("LbBairro", QStringLiteral("Bairro"), "DBEdBairro", ds, "Bairro", iLinha + 1, 1);
    DBEdCod_Municipio = p.campo<DBEdit>("LbCod_Municipio", QStringLiteral("Município"), "DBEdCod_Municipio", ds,
                                        "Cod_Municipio", iLinha + 1, 2);
    LbNome_Municipio = p.controle<QLabel>("LbNome_Municipio", iLinha + 1, 3);
    LbPesqMunicipio = p.rotulo("LbPesqMunicipio", QString(), iLinha + 1, 3);
    DBEdUF = p.campo<DBEdit>("LbUF", QStringLiteral("UF"), "DBEdUF", ds, "UF", iLinha + 1, 4);
    DBEdFone1 = p.campo<DBEdit>("LbFone1", QStringLiteral("Telefone"), "DBEdFone1", ds, "Fone1", iLinha + 2, 0);
    DBEdFone2 = p.campo<DBEdit>("LbFone2", QStringLiteral("Celular"), "DBEdFone2", ds, "Fone2", iLinha + 2, 1);
    DBEdEmail = p.campo<DBEdit>("LbEmail", QStringLiteral("E-mail"), "DBEdEmail", ds, "Email", iLinha + 2, 2, 2);
    LbEnviarEmail = p.link("LbEnviarEmail", QStringLiteral("Enviar"), iLinha + 2, 4);
    DBEdSite = p.campo<DBEdit>("LbSite", QStringLiteral("Web Site"), "DBEdSite", ds, "Site", iLinha + 3, 0, 2);
    LbAbrirSite = p.link("LbAbrirSite", QStringLiteral("Abrir"), iLinha + 3, 2);
    CdsRegioes = new ClientDataSet(this);
    CdsRegioes->setObjectName(QStringLiteral("CdsRegioes"));
    CmbRegiao = fLigaLista(p.campo<DBLookupComboBox>("LbRegiao", QStringLiteral("Localizada na Região "), "CmbRegiao",
                                                     ds, "ID_Regiao", iLinha + 3, 3),
                           CdsRegioes, "ID_Regiao", "Descricao");
    pListaEscolha(CmbRegiao, [this] {
        pRetornaDataSetServer(CdsRegioes, QStringLiteral("SELECT ID_Regiao, Descricao FROM Regioes ORDER BY Descricao"));
    });
    // One set of address controls for the main ("Faturamento") and the
    // billing ("Cobrança") address.
    RbFaturamento = p.controle<QRadioButton>("RbFaturamento", iLinha + 3, 4);
    RbFaturamento->setText(QStringLiteral("Faturamento"));
    RbFaturamento->setChecked(true);
    RbCobranca = p.controle<QRadioButton>("RbCobranca", iLinha + 4, 4);
    RbCobranca->setText(QStringLiteral("Cobrança"));
    connect(RbCobranca, &QRadioButton::toggled, this,
            [this](bool cobranca) { Guard([&] { pEnderecoExibido(cobranca); }); });

    Controles->pLigaFones({DBEdFone1, DBEdFone2});
    Controles->pLigaEmail(DBEdEmail, LbEnviarEmail);
    Controles->pLigaSite(DBEdSite, LbAbrirSite);
    clients::ControlesEndereco e;
    e.Cep = DBEdCep;
    e.Tipo_End = DBEdTipo_End;
    e.Endereco = DBEdEndereco;
    e.Bairro = DBEdBairro;
    e.Cod_Municipio = DBEdCod_Municipio;
    e.UF = DBEdUF;
    e.Nome_Municipio = LbNome_Municipio;
    Controles->pLigaCep(e);
    m_municipio = fCodigoMunicipio(DBEdCod_Municipio, LbNome_Municipio, LbPesqMunicipio, DBEdUF);
    pLigaCodigo(m_municipio);
}

void TFrmCadPessoaJuridica::pCriaAtividade(PaginaCadastro& p, int iLinha, bool bCNAE)
{
    if (!bCNAE) {
        pCriaFiscais(p, iLinha);
        return;
    }
    p.rotulo("LbCod_CNAE", QStringLiteral("Código e Descrição da Atividade Econômica Principal"), iLinha, 0, 3);
    EdCod_CNAE = p.controle<MaskEdit>("EdCod_CNAE", iLinha, 0);
    EdCod_CNAE->SetEditMask(QStringLiteral("9999-9-99;0; "));
    LbDsc_CNAE = p.controle<QLabel>("LbDsc_CNAE", iLinha, 1, 2);
    LbDsc_CNAE->setWordWrap(true);
    LbPesqCNAE = p.link("LbPesqCNAE", QStringLiteral("Pesquisar"), iLinha + 1, 0);
    pCriaFiscais(p, iLinha);
    m_cnae = std::make_unique<clients::CodigoCatalogo>(this, EdCod_CNAE, "DspCNAE", DM1->DMCNAE, "Cod_CNAE", "ID_CNAE");
    m_cnae->pEscolhe = [this](int id) {
        Field* cnae = CdsPess_Juridica->FieldByName(QStringLiteral("ID_CNAE"));
        if (id > 0 || !cnae->IsNull()) {
            if (!CdsPess_Juridica->IsEditing())
                CdsPess_Juridica->Edit();
            if (id > 0)
                cnae->SetAsInteger(id);
            else
                cnae->Clear();
        }
        pMostraCNAE(id);
    };
    connect(EdCod_CNAE, &QLineEdit::editingFinished, this, [this] { Guard([this] { m_cnae->pSai(); }); });
    connect(LbPesqCNAE, &QLabel::linkActivated, this, [this] { Guard([this] { clients::pPesquisaCNAE(*m_cnae); }); });
}

DBGrid* TFrmCadPessoaJuridica::fGradeLista(QGridLayout* Grade, QWidget* Pai, const char* sNome, const QString& sTitulo,
                                           int iLinha, int iColunas, QHBoxLayout*& Botoes)
{
    auto* grupo = MakeNamed<QGroupBox>(Pai, (QByteArray("Gbx") + sNome).constData());
    grupo->setTitle(sTitulo);
    auto* v = new QVBoxLayout(grupo);
    auto* grid = MakeNamed<DBGrid>(grupo, (QByteArray("DBGrid") + sNome).constData());
    grid->SetMultiSelect(true);
    pCtrlASelecionaTodos(grid);
    v->addWidget(grid, 1);
    Botoes = new QHBoxLayout;
    v->addLayout(Botoes);
    Grade->addWidget(grupo, iLinha, 0, 1, iColunas);
    return grid;
}

QPushButton* TFrmCadPessoaJuridica::fBotaoLista(QHBoxLayout* Botoes, QWidget* Pai, const char* sNome,
                                                const QString& sTexto)
{
    QPushButton* b = MakeButton(Pai, sNome, sTexto);
    Botoes->addWidget(b);
    return b;
}

void TFrmCadPessoaJuridica::pCriaContatos()
{
    CdsPess_Contatos = fSatelite("CdsPess_Contatos", "DspPess_Contatos");
    TbsContatos = MakeNamed<QWidget>(PgcGeral, "TbsContatos");
    auto* gt = new QGridLayout(TbsContatos);
    QHBoxLayout* bt = nullptr;
    DBGridContatos = fGradeLista(gt, TbsContatos, "Contatos", QString(), 0, 5, bt);
    DBGridContatos->setDataSource(new DataSource(CdsPess_Contatos, this));
    DBGridContatos->SetReadOnly(true);
    BtnInContato = fBotaoLista(bt, TbsContatos, "BtnInContato", QStringLiteral("&Incluir"));
    BtnEdContato = fBotaoLista(bt, TbsContatos, "BtnEdContato", QStringLiteral("&Editar"));
    BtnExContato = fBotaoLista(bt, TbsContatos, "BtnExContato", QStringLiteral("&Excluir"));
    bt->addStretch(1);
    PgcGeral->insertTab(PgcGeral->indexOf(TbsComplementos), TbsContatos, QStringLiteral("Contatos"));
    ConnectGuarded(BtnInContato, &QPushButton::clicked, this, [this] { pIncluiContato(); });
    ConnectGuarded(BtnEdContato, &QPushButton::clicked, this, [this] {
        pSalvaAntes();
        if (CdsPess_Contatos->Active() && !CdsPess_Contatos->IsEmpty())
            pAbreCadastro(DM1->CdsContatos, 116, CdsPess_Contatos->FieldByName(QStringLiteral("ID_Contato"))->AsInteger(),
                          QStringLiteral("ID_Pessoa"), true);
    });
    ConnectGuarded(BtnExContato, &QPushButton::clicked, this, [this] { pExcluiContato(); });
}

void TFrmCadPessoaJuridica::pExcluiContato()
{
    pSalvaAntes();
    pExcluiSelecionados(CdsPess_Contatos, DBGridContatos, true);
    pHabBotoes();
}

void TFrmCadPessoaJuridica::pCriaCNAESecundarios()
{
    CdsPess_CNAE = fSatelite("CdsPess_CNAE", "DspPess_CNAE");
    TbsCNAE = MakeNamed<QWidget>(PgcGeral, "TbsCNAE");
    auto* gc = new QGridLayout(TbsCNAE);
    QHBoxLayout* bc = nullptr;
    DBGridCNAE = fGradeLista(gc, TbsCNAE, "CNAE", QString(), 0, 5, bc);
    DBGridCNAE->setDataSource(new DataSource(CdsPess_CNAE, this));
    DBGridCNAE->SetReadOnly(true);
    BtnInCNAE = fBotaoLista(bc, TbsCNAE, "BtnInCNAE", QStringLiteral("&Incluir"));
    BtnExCNAE = fBotaoLista(bc, TbsCNAE, "BtnExCNAE", QStringLiteral("&Excluir"));
    bc->addStretch(1);
    PgcGeral->insertTab(PgcGeral->indexOf(TbsComplementos), TbsCNAE, QStringLiteral("CNAE Secundários"));
    ConnectGuarded(BtnInCNAE, &QPushButton::clicked, this, [this] { pIncluiCNAE(); });
    ConnectGuarded(BtnExCNAE, &QPushButton::clicked, this, [this] {
        pSalvaAntes();
        pExcluiSelecionados(CdsPess_CNAE, DBGridCNAE, true);
        pHabBotoes();
    });
}

void TFrmCadPessoaJuridica::pIncluiCNAE()
{
    pSalvaAntes();
    fAbreLista(CdsPess_CNAE, false);
    ClientDataSet* tmp = DM1->CdsTmp;
    const auto fim = qScopeGuard([this, tmp] {
        tmp->Close();
        DM1->CdsCNAE->Close();
        pHabBotoes();
    });
    if (fPesquisar(1, DM1->CdsCNAE, {}, QStringLiteral("Código"), QStringLiteral("CNAE"), 1, 1, 0) != mrOk)
        return;
    ClientDataSet* lista = CdsPess_CNAE;
    for (tmp->First(); !tmp->Eof(); tmp->Next()) {
        const QVariant id = tmp->FieldByName(QStringLiteral("ID_CNAE"))->Value();
        if (lista->Locate(QStringLiteral("ID_CNAE"), id))
            continue;
        lista->Append();
        lista->FieldByName(QStringLiteral("ID_CNAE"))->SetValue(id);
        lista->FieldByName(QStringLiteral("Cod_CNAE"))->SetValue(tmp->FieldByName(QStringLiteral("Cod_CNAE"))->Value());
        lista->FieldByName(QStringLiteral("Dsc_CNAE"))->SetValue(tmp->FieldByName(QStringLiteral("Descricao"))->Value());
        lista->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
        lista->Post();
    }
    // The new activities go in one apply.
    try {
        pAplicaJuntos({lista});
    } catch (...) {
        lista->CancelUpdates();
        throw;
    }
}

void TFrmCadPessoaJuridica::pConfereCNAE()
{
    if (m_cnae)
        m_cnae->pSai();
}

void TFrmCadPessoaJuridica::pCriaDadosBancarios(int iLinha)
{
    CdsPess_CtaBancarias = fSatelite("CdsPess_CtaBancarias", "DspPess_CtaBancarias");
    AdicionaDetalhe(CdsPess_CtaBancarias, QStringLiteral("ID_Pessoa"));
    // A new account takes its key from the server.
    CdsPess_CtaBancarias->BeforePost = [](ClientDataSet& d) {
        Field* id = d.FieldByName(QStringLiteral("ID_CtaPessoa"));
        if (id->IsNull())
            id->SetAsInteger(fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_CtaPessoa")));
    };
    auto* banco = MakeNamed<QGroupBox>(TbsComplementos, "GbxDadosBancarios");
    banco->setTitle(QStringLiteral("Dados Bancários"));
    PaginaCadastro b(banco, new QGridLayout(banco));
    auto* dsConta = new DataSource(CdsPess_CtaBancarias, this);
    int coluna = 0;
    for (const auto& [campo, rotulo] : {std::pair{"Cod_Banco", "Banco"}, std::pair{"Ag_Codigo", "Agência"},
                                        std::pair{"Ag_Digito", "Dígito"}, std::pair{"Cta_Numero", "Número Conta"},
                                        std::pair{"Cta_Digito", "Dígito"}}) {
        const QByteArray nome = QByteArray("DBEd") + campo;
        const QByteArray lb = QByteArray("Lb") + campo;
        DBEdConta << b.campo<DBEdit>(lb.constData(), QString::fromUtf8(rotulo), nome.constData(), dsConta, campo, 0,
                                     coluna++);
    }
    qobject_cast<QGridLayout*>(TbsComplementos->layout())->addWidget(banco, iLinha, 0, 1, 4);
}

bool TFrmCadPessoaJuridica::fAbreLista(ClientDataSet* Cds, bool bPorEmpresa)
{
    // A list opened before the person had its id is opened again for it.
    const QVariant id = IDPessoa() > 0 ? QVariant(IDPessoa()) : QVariant(-1);
    const QVariant aberto = Cds->Active() && !Cds->params().isEmpty() ? Cds->params()[Cds->params().count() - 1].value : QVariant();
    if (Cds->Active() && aberto == id)
        return false;
    if (bPorEmpresa)
        clients::pAbreDetalhe(Cds, {DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->Value(), id});
    else
        clients::pAbreDetalhe(Cds, {id});
    pColunasLista(Cds);
    return true;
}

void TFrmCadPessoaJuridica::pColunasLista(ClientDataSet* Cds)
{
    if (Cds == CdsPess_CNAE)
        clients::pColunas(Cds, DBGridCNAE, {{"Cod_CNAE", "Código"}, {"Dsc_CNAE", "Descrição"}, {"ID_CNAE", "ID"}});
    else if (Cds == CdsPess_Contatos)
        clients::pColunas(Cds, DBGridContatos,
                 {{"Nome_Contato", "Nome Completo"}, {"Apelido_Contato", "Como Gostaria de ser Chamado"},
                  {"Fone1", "Telefone"}, {"Fone2", "Celular"}});
}

void TFrmCadPessoaJuridica::pEntraAbasGerais()
{
    if (TbsCNAE && PgcGeral->currentWidget() == TbsCNAE) {
        fAbreLista(CdsPess_CNAE, false);
    } else if (TbsContatos && PgcGeral->currentWidget() == TbsContatos) {
        fAbreLista(CdsPess_Contatos, false);
    } else if (CdsPess_CtaBancarias && PgcGeral->currentWidget() == TbsComplementos && !CdsPess_CtaBancarias->Active()) {
        fAbreLista(CdsPess_CtaBancarias, false);
        // The account is given once the person is saved.
        for (DBEdit* e : DBEdConta)
            pHabDBEdit(e, m_modo > 0);
        if (m_modo > 0 && CdsPess_CtaBancarias->IsEmpty())
            DBEdConta.first()->setFocusPolicy(Qt::StrongFocus);
    }
}

void TFrmCadPessoaJuridica::pHabBotoes()
{
    if (BtnExCNAE)
        BtnExCNAE->setEnabled(CdsPess_CNAE->Active() && !CdsPess_CNAE->IsEmpty());
    if (!BtnEdContato)
        return;
    BtnEdContato->setEnabled(CdsPess_Contatos->Active() && !CdsPess_Contatos->IsEmpty());
    BtnExContato->setEnabled(BtnEdContato->isEnabled());
}

void TFrmCadPessoaJuridica::pIncluiContato()
{
    pSalvaAntes();
    fAbreLista(CdsPess_Contatos, false);
    const int id = clients::fVinculaPessoa(CdsPess_Contatos, DM1->CdsContatos, 116, "Contato", "ID_Contato",
                                           "Nome_Contato", 60);
    if (id > 0) {
        clients::pAbreDetalhe(CdsPess_Contatos, {IDPessoa()});
        pColunasLista(CdsPess_Contatos);
        CdsPess_Contatos->Locate(QStringLiteral("ID_Contato"), id);
    }
    pHabBotoes();
}

void TFrmCadPessoaJuridica::pIncluiProdutosPesquisa(ClientDataSet* Lista, qint16 iModulo, const QString& sFiltro,
                                                    const QString& sTitulo, const char* sCampoDescricao, int iTipo,
                                                    bool bPrecosProduto)
{
    ClientDataSet* produtos = DM1->CdsProdutos;
    ClientDataSet* tmp = DM1->CdsTmp;
    const auto fim = qScopeGuard([&] {
        tmp->Close();
        produtos->Close();
        Lista->SetTag(0);
    });
    // The product list takes its prices from table 1.
    DM1->CdsEmpConn->SetTag(1);
    produtos->SetTag(iModulo);
    const qint16 manutencao = fManutencaoCadGeral();
    if (fPesquisar(iModulo, produtos, FiltroPesquisa{sFiltro}, QStringLiteral("Descrição"), sTitulo, manutencao, 1, 0)
        != mrOk)
        return;
    for (tmp->First(); !tmp->Eof(); tmp->Next()) {
        const Field* id = tmp->FindField(QStringLiteral("ID_Produto"));
        const int produto = id && !id->IsNull() ? id->AsInteger() : 0;
        if (produto <= 0 || Lista->Locate(QStringLiteral("ID_Produto"), produto))
            continue;
        Lista->SetTag(produto);
        Lista->Append();
        Lista->FieldByName(QStringLiteral("ID_Produto"))->SetAsInteger(produto);
        Lista->FieldByName(QString::fromLatin1(sCampoDescricao))
            ->SetAsString(tmp->FieldByName(QStringLiteral("Descricao"))->AsString().left(100));
        Lista->FieldByName(QStringLiteral("Coberto"))->SetAsInteger(1);
        Lista->FieldByName(QStringLiteral("Tipo_Produto"))->SetAsInteger(iTipo);
        for (const char* valor : {"Vlr_Venda", "Vlr_Custo"}) {
            const Field* v = bPrecosProduto ? tmp->FindField(QString::fromLatin1(valor)) : nullptr;
            if (Field* f = Lista->FindField(QString::fromLatin1(valor)); f && v)
                f->SetValue(v->Value());
        }
        Lista->Post();
    }
}

void TFrmCadPessoaJuridica::pDescartaMemosVazios(ClientDataSet* Cds, std::initializer_list<const char*> Campos)
{
    if (!Cds->IsEditing())
        return;
    for (const char* campo : Campos) {
        if (!Cds->FieldByName(QString::fromLatin1(campo))->AsString().trimmed().isEmpty())
            return;
    }
    const bool novo = Cds->State() == DataSetState::Insert;
    Cds->Cancel();
    if (!novo)
        Cds->Delete();
}

void TFrmCadPessoaJuridica::pCamposHHMM(ClientDataSet* Cds, std::initializer_list<const char*> Campos)
{
    for (const char* campo : Campos) {
        Field* f = Cds->FieldByName(QString::fromLatin1(campo));
        f->OnGetText = [](Field& h, QString& texto, bool) { texto = h.IsNull() ? QString() : clients::fHoraHHMM(h.AsInteger()); };
        f->OnSetText = [](Field& h, const QString& texto) {
            if (texto.trimmed().isEmpty()) {
                h.Clear();
                return;
            }
            const int hhmm = clients::fHHMMDigitada(texto);
            if (hhmm < 0)
                MsgBoxAbort(QStringLiteral("Horário inválido: \"%1\". Digite a hora e os minutos, como 0800 para "
                                           "08:00.")
                                .arg(texto.trimmed()));
            h.SetAsInteger(hhmm);
        };
    }
}

void TFrmCadPessoaJuridica::pCriaFiscais(PaginaCadastro& p, int iLinha)
{
    CmbEnquadramento = p.campo<DBIndexComboBox>("LbEnquadramento", QStringLiteral("Enquadramento Tributário"),
                                                "CmbEnquadramento", DsPess_Juridica, "Enquadramento", iLinha, 3);
    CmbEnquadramento->addItems(clients::fItensEnquadramento());
    CmbTipo_Sociedade = p.campo<DBIndexComboBox>("LbTipo_Sociedade", QStringLiteral("Tipo de Sociedade"),
                                                 "CmbTipo_Sociedade", DsPess_Juridica, "Tipo_Sociedade", iLinha, 4);
    CmbTipo_Sociedade->addItems(clients::fItensTipoSociedade());
}

void TFrmCadPessoaJuridica::pCriaAbasGerais(PaginaCadastro& p, int iLinha)
{
    PgcGeral = p.controle<QTabWidget>("PgcGeral", iLinha, 0, 5);
    TbsObservacao = MakeNamed<QWidget>(PgcGeral, "TbsObservacao");
    auto* obs = new QVBoxLayout(TbsObservacao);
    DBMemoObs = MakeNamed<DBMemo>(TbsObservacao, "DBMemoObs");
    DBMemoObs->setDataSource(DsPess_Obs);
    DBMemoObs->setDataField(QStringLiteral("Obs"));
    obs->addWidget(DBMemoObs);
    PgcGeral->addTab(TbsObservacao, QStringLiteral("Observação Geral"));
    TbsComplementos = MakeNamed<QWidget>(PgcGeral, "TbsComplementos");
    auto* comp = new QGridLayout(TbsComplementos);
    comp->addWidget(MakeLabel(TbsComplementos, "LbUsuario", QStringLiteral("Usuário")), 0, 0);
    EdUsuario = MakeNamed<QLineEdit>(TbsComplementos, "EdUsuario");
    comp->addWidget(EdUsuario, 1, 0);
    comp->addWidget(MakeLabel(TbsComplementos, "LbCadastro", QStringLiteral("Cadastro")), 0, 1);
    EdCadastro = MakeNamed<QLineEdit>(TbsComplementos, "EdCadastro");
    comp->addWidget(EdCadastro, 1, 1);
    for (QLineEdit* e : {EdUsuario, EdCadastro}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
    }
    EdCadastro->setMinimumWidth(EdCadastro->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 16);
    comp->setColumnStretch(3, 1);
    PgcGeral->addTab(TbsComplementos, QStringLiteral("Complementos"));
    ConnectGuarded(PgcGeral, &QTabWidget::currentChanged, this, [this] {
        // The creator, once, for a person saved when the form opened.
        if (PgcGeral->currentWidget() == TbsComplementos && m_modo == 1 && EdUsuario->text().isEmpty())
            pMostraAuditoria(Cadastro(), EdUsuario, EdCadastro);
    });
}

void TFrmCadPessoaJuridica::pEnderecoExibido(bool bCobranca)
{
    DataSource* fonte = bCobranca ? DsPess_Juridica : DsPadrao;
    for (DBEdit* e : {DBEdTipo_End, DBEdEndereco, DBEdEnd_Nro, DBEdComplemento, DBEdBairro, DBEdCod_Municipio, DBEdCep,
                      DBEdUF})
        e->setDataSource(fonte);
    CmbRegiao->setDataSource(fonte);
    // The region list holds the region of the address shown.
    pRetornaDataSetServer(CdsRegioes, QStringLiteral("SELECT ID_Regiao, Descricao FROM Regioes WHERE ID_Regiao = %1")
                                          .arg(fInteiroCampo(fonte->DataSet(), "ID_Regiao", -1)));
    pMostraCodigo(m_municipio);
}

void TFrmCadPessoaJuridica::pMostraCNAE(int iID)
{
    if (!m_cnae)
        return;
    const clients::AtividadeCNAE a = clients::fAtividadeCNAE(iID);
    if (EdCod_CNAE->Text() != a.Codigo)
        m_cnae->pMostra(a.Codigo);
    LbDsc_CNAE->setText(a.Descricao);
    pAtividadeMostrada(a);
}

void TFrmCadPessoaJuridica::pNovoRegistro()
{
    ClientDataSet* ds = Cadastro();
    m_modo = Marcador() != 0 ? 2 : 0;
    if (m_modo == 0) {
        for (const char* papel : {"Usuario", "Empresa", "Prospect", "Cliente", "Fornecedor", "Parceiro", "Cli_Parceiro",
                                  "Contato", "Profissional", "Funcionario"})
            ds->FieldByName(QString::fromLatin1(papel))->SetAsInteger(0);
        ds->FieldByName(QStringLiteral("NroDocto_Obrig"))->SetAsInteger(0);
    } else {
        // A person who already exists keeps who created it and its status.
        for (const char* campo : {"Status", "ID_Usu_Cad"}) {
            Field* f = ds->FieldByName(QString::fromLatin1(campo));
            f->SetValue(f->OldValue());
        }
    }
    ds->FieldByName(QString::fromLatin1(m_papel))->SetAsInteger(1);
}

void TFrmCadPessoaJuridica::pRegistroMostrado()
{
    ClientDataSet* ds = Cadastro();
    if (!ds->IsEditing())
        m_modo = 1;
    pAbreSatelite(CdsPess_Juridica, clients::pPadroesPess_Juridica);
    pAbreSatelite(CdsPess_Obs, nullptr);
    pAbreDetalhes();
    // A person found by the pre-check is saved as the row it is.
    if (m_modo == 2)
        SetTag(this, 1);
    pMaskTipoPessoa(ds->FieldByName(QStringLiteral("Tipo_Pessoa")), ds->FieldByName(QStringLiteral("Nro_Docto")),
                    ds->FieldByName(QStringLiteral("IE_RG")), ds->FieldByName(QStringLiteral("CCM_NIT")),
                    findChild<QLabel*>(QStringLiteral("LbNro_Docto")), findChild<QLabel*>(QStringLiteral("LbIE_RG")),
                    findChild<QLabel*>(QStringLiteral("LbCCM_NIT")), CmbEnquadramento, CmbTipo_Sociedade);
    pMostraEnderecoPessoa(ds, {DBEdFone1, DBEdFone2}, CdsRegioes, m_municipio);
    pMostraCNAE(fInteiroCampo(CdsPess_Juridica, "ID_CNAE"));
    EdUsuario->clear();
    EdCadastro->clear();
    PgcGeral->setCurrentWidget(TbsObservacao);
    m_doctoMostrado = ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
    // A postal code brought by the pre-check fills the new person's address.
    const QString cep = ds->FieldByName(QStringLiteral("Cep"))->AsString();
    Controles->pLembraCep(cep);
    if (m_modo == 0 && !cep.isEmpty())
        Controles->pPreencheEndereco(cep);
    m_liberado = false;
    pProtecao();
}

void TFrmCadPessoaJuridica::pProtecao()
{
    const clients::EstadoProtecao e = clients::fEstadoProtecao(m_modo == 1, m_liberado);
    pHabDBEdit(DBEdNro_Docto, !e.somenteLeitura);
    LbLibera->setText(QStringLiteral("<a href=\"#\">") + e.textoLink + QStringLiteral("</a>"));
    LbLibera->setToolTip(e.dica);
    LbLibera->setEnabled(e.linkHabilitado);
}

void TFrmCadPessoaJuridica::LbLiberaClick()
{
    m_liberado = clients::fAlternaProtecao(m_liberado, fLiberacaoOutroUsuario);
    pProtecao();
}

void TFrmCadPessoaJuridica::pValidaRegistro()
{
    ClientDataSet* ds = Cadastro();
    pGuardaCCM(ds->FieldByName(QStringLiteral("CCM_NIT")));
    const QString nroDocto = ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
    if (nroDocto.trimmed().isEmpty())
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento do ")
                    + findChild<QLabel*>(QStringLiteral("LbNro_Docto"))->text());
    // A code typed and not yet looked up is looked up first.
    pConfereCNAE();
    if (m_modo == 0) {
        fExisteCadastro(ds, QStringLiteral("Nro_Docto"), nroDocto, QStringLiteral("Nome"),
                        QStringLiteral("CNPJ/CPF/CEI já está cadastrado para"));
    } else {
        m_doctoAntigo = clients::pMudancaDocumento(ds, m_doctoMostrado, [](const QString& n, int tipo) {
            return int(fDocumentoDuplicado(n, qint16(tipo)));
        });
    }
}

void TFrmCadPessoaJuridica::pAntesConfirmar()
{
    // The billing address follows the main one while it is empty.
    if (fTemLinhaJuridica(CdsPess_Juridica))
        clients::pCopiaEnderecoCobranca(Cadastro(), CdsPess_Juridica);
    // An emptied observation is no row.
    pDescartaMemosVazios(CdsPess_Obs, {"Obs"});
}

void TFrmCadPessoaJuridica::pRegistroGravado()
{
    m_modo = 1;
}

void TFrmCadPessoaJuridica::pRegistroSalvo()
{
    ClientDataSet* ds = Cadastro();
    m_modo = 1;
    ds->FieldByName(QString::fromLatin1(m_papel))->SetTag(IDPessoa());
    // The old number of a changed document is principal again when one row
    // alone still holds it.
    if (!m_doctoAntigo.isEmpty()) {
        TDMClientesClient(DM1->SQLConn).fNormalizaDocumento(m_doctoAntigo);
        m_doctoAntigo.clear();
    }
    m_doctoMostrado = ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
    pProtecao();
}

void TFrmCadPessoaJuridica::FormClose()
{
    ClientDataSet* ds = Cadastro();
    // The document's labels return to those of a company.
    ds->FieldByName(QStringLiteral("Nro_Docto"))->SetDisplayLabel(QStringLiteral("Nº CNPJ"));
    ds->FieldByName(QStringLiteral("IE_RG"))->SetDisplayLabel(QStringLiteral("Nº Insc. Estadual"));
    Controles->pLimpaMascaraFones();
    TFrmCadastro::FormClose();
}

} // namespace vemo

#include "moc_UCadPessoaJuridica.cpp"
