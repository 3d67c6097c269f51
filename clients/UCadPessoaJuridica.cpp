#include "UCadPessoaJuridica.h"

#include "UPessoaRegras.h"

#include "core/UControlesPessoa.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"
#include "core/UValidacao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/remote/RemoteProviderConnection.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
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
            fPermissao(1, Modulo(), 0, nivModulo, opAlterar, true, true);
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

void TFrmCadPessoaJuridica::pCriaAtividade(PaginaCadastro& p, int iLinha)
{
    p.rotulo("LbCod_CNAE", QStringLiteral("Código e Descrição da Atividade Econômica Principal"), iLinha, 0, 3);
    EdCod_CNAE = p.controle<MaskEdit>("EdCod_CNAE", iLinha, 0);
    EdCod_CNAE->SetEditMask(QStringLiteral("9999-9-99;0; "));
    LbDsc_CNAE = p.controle<QLabel>("LbDsc_CNAE", iLinha, 1, 2);
    LbDsc_CNAE->setWordWrap(true);
    LbPesqCNAE = p.link("LbPesqCNAE", QStringLiteral("Pesquisar"), iLinha + 1, 0);
    CmbEnquadramento = p.campo<DBIndexComboBox>("LbEnquadramento", QStringLiteral("Enquadramento Tributário"),
                                                "CmbEnquadramento", DsPess_Juridica, "Enquadramento", iLinha, 3);
    CmbEnquadramento->addItems(clients::fItensEnquadramento());
    CmbTipo_Sociedade = p.campo<DBIndexComboBox>("LbTipo_Sociedade", QStringLiteral("Tipo de Sociedade"),
                                                 "CmbTipo_Sociedade", DsPess_Juridica, "Tipo_Sociedade", iLinha, 4);
    CmbTipo_Sociedade->addItems(clients::fItensTipoSociedade());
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
    const clients::AtividadeCNAE a = clients::fAtividadeCNAE(iID);
    if (EdCod_CNAE->Text() != a.Codigo)
        m_cnae->pMostra(a.Codigo);
    LbDsc_CNAE->setText(a.Descricao);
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
    const QString nroDocto = ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
    if (nroDocto.trimmed().isEmpty())
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento do ")
                    + findChild<QLabel*>(QStringLiteral("LbNro_Docto"))->text());
    // A code typed and not yet looked up is looked up first.
    m_cnae->pSai();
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
    if (CdsPess_Obs->IsEditing() && CdsPess_Obs->FieldByName(QStringLiteral("Obs"))->AsString().trimmed().isEmpty()) {
        const bool novo = CdsPess_Obs->State() == DataSetState::Insert;
        CdsPess_Obs->Cancel();
        if (!novo)
            CdsPess_Obs->Delete();
    }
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
