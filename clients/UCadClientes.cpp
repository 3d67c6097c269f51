#include "UCadClientes.h"

#include "UCliListas.h"
#include "UPessoaRegras.h"

#include "core/UCEP.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"
#include "core/UValidacao.h"
#include "core/rules/UTextos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Messages.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/TagHint.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

namespace vemo {

namespace {

// The dataset holds a row (also one appended and not yet posted).
bool fTemLinha(const ClientDataSet* Cds)
{
    return Cds->Active() && (Cds->IsEditing() || !Cds->IsEmpty());
}

const char* const kProtegidos[] = {"DBEdNome", "DBEdNro_Docto", "DBEdCod_Cliente", "DBEdIE_RG"};

} // namespace

TFrmCadClientes::TFrmCadClientes(QWidget* parent) : TFrmCadastro(24, parent)
{
    setObjectName(QStringLiteral("FrmCadClientes"));
    SetCaption(QStringLiteral("Vemo® q5 - Clientes"));

    CdsPess_Juridica = fSatelite("CdsPess_Juridica", "DspPess_Juridica");
    CdsPess_Obs = fSatelite("CdsPess_Obs", "DspPess_Obs");
    CdsCli_Ad = fSatelite("CdsCli_Ad", "DspCli_Ad");
    CdsCli_Obs = fSatelite("CdsCli_Obs", "DspCli_Obs");
    CdsCli_PPPCfg = fSatelite("CdsCli_PPPCfg", "DspCli_PPPCfg");
    DsPess_Juridica = new DataSource(CdsPess_Juridica, this);
    DsCli_Ad = new DataSource(CdsCli_Ad, this);
    DsCli_Obs = new DataSource(CdsCli_Obs, this);
    AdicionaDetalhe(CdsPess_Juridica, QStringLiteral("ID_Pessoa"));
    AdicionaDetalhe(CdsCli_Ad, QStringLiteral("ID_Cliente"));
    AdicionaDetalhe(CdsCli_PPPCfg, QStringLiteral("ID_Cliente"));
    AdicionaDetalhe(CdsPess_Obs, QStringLiteral("ID_Pessoa"));
    AdicionaDetalhe(CdsCli_Obs, QStringLiteral("ID_Cliente"));

    DBEdNome = Campo<DBEdit>("LbNome", QStringLiteral("Razão Social"), "DBEdNome", "Nome", 0, 1, 3);
    DBEdCod_Cliente = Campo<DBEdit>("LbCod_Cliente", QStringLiteral("Código Cliente"), "DBEdCod_Cliente",
                                    "Cod_Cliente", 0, 4);
    DBEdFantasia = Campo<DBEdit>("LbFantasia", QStringLiteral("Fantasia"), "DBEdFantasia", "Fantasia", 1, 0, 2);
    DBEdNro_Docto = Campo<DBEdit>("LbNro_Docto", QStringLiteral("Nº CNPJ"), "DBEdNro_Docto", "Nro_Docto", 1, 2);
    DBEdIE_RG = Campo<DBEdit>("LbIE_RG", QStringLiteral("Nº Insc. Estadual"), "DBEdIE_RG", "IE_RG", 1, 3);
    DBEdCCM_NIT = Campo<DBEdit>("LbCCM_NIT", QStringLiteral("Nº CCM"), "DBEdCCM_NIT", "CCM_NIT", 1, 4);
    DBEdCep = Campo<DBEdit>("LbCep", QStringLiteral("CEP"), "DBEdCep", "Cep", 2, 0);
    DBEdTipo_End = Campo<DBEdit>("LbTipo_End", QStringLiteral("Tipo"), "DBEdTipo_End", "Tipo_End", 2, 1);
    DBEdEndereco = Campo<DBEdit>("LbEndereco", QStringLiteral("Endereço"), "DBEdEndereco", "Endereco", 2, 2, 2);
    DBEdEnd_Nro = Campo<DBEdit>("LbEnd_Nro", QStringLiteral("Nº"), "DBEdEnd_Nro", "End_Nro", 2, 4);
    DBEdComplemento = Campo<DBEdit>("LbComplemento", QStringLiteral("Complemento"), "DBEdComplemento",
                                    "Complemento", 3, 0);
    DBEdBairro = Campo<DBEdit>("LbBairro", QStringLiteral("Bairro"), "DBEdBairro", "Bairro", 3, 1);
    DBEdCod_Municipio = Campo<DBEdit>("LbCod_Municipio", QStringLiteral("Município"), "DBEdCod_Municipio",
                                      "Cod_Municipio", 3, 2);
    LbNome_Municipio = Controle<QLabel>("LbNome_Municipio", 3, 3);
    DBEdUF = Campo<DBEdit>("LbUF", QStringLiteral("UF"), "DBEdUF", "UF", 3, 4);
    DBEdFone1 = Campo<DBEdit>("LbFone1", QStringLiteral("Telefone"), "DBEdFone1", "Fone1", 4, 0);
    DBEdFone2 = Campo<DBEdit>("LbFone2", QStringLiteral("Celular"), "DBEdFone2", "Fone2", 4, 1);
    DBEdEmail = Campo<DBEdit>("LbEmail", QStringLiteral("E-mail"), "DBEdEmail", "Email", 4, 2, 2);
    DBEdSite = Campo<DBEdit>("LbSite", QStringLiteral("Web Site"), "DBEdSite", "Site", 4, 4);

    CdsRegioes = new ClientDataSet(this);
    CdsRegioes->setObjectName(QStringLiteral("CdsRegioes"));
    CmbRegiao = Campo<DBLookupComboBox>("LbRegiao", QStringLiteral("Região"), "CmbRegiao", "ID_Regiao", 5, 4);
    CmbRegiao->SetListDataSet(CdsRegioes);
    CmbRegiao->SetKeyField(QStringLiteral("ID_Regiao"));
    CmbRegiao->SetListField(QStringLiteral("Descricao"));
    pListaEscolha(CmbRegiao, [this] {
        pRetornaDataSetServer(CdsRegioes, QStringLiteral("SELECT ID_Regiao, Descricao FROM Regioes ORDER BY Descricao"));
    });
    Rotulo("LbID_CNAE", QStringLiteral("CNAE"), 5, 0);
    DBEdID_CNAE = Controle<DBEdit>("DBEdID_CNAE", 5, 0);
    DBEdID_CNAE->setDataSource(DsPess_Juridica);
    DBEdID_CNAE->setDataField(QStringLiteral("ID_CNAE"));
    LbDsc_CNAE = Controle<QLabel>("LbDsc_CNAE", 5, 1, 2);
    Rotulo("LbEmail_Financeiro", QStringLiteral("E-mail Financeiro"), 5, 3);
    DBEdEmail_Financeiro = Controle<DBEdit>("DBEdEmail_Financeiro", 5, 3);
    DBEdEmail_Financeiro->setDataSource(DsPess_Juridica);
    DBEdEmail_Financeiro->setDataField(QStringLiteral("Email"));
    Rotulo("LbDia_Fechamento", QStringLiteral("Dia Fechamento"), 6, 0);
    DBEdDia_Fechamento = Controle<DBEdit>("DBEdDia_Fechamento", 6, 0);
    DBEdDia_Fechamento->setDataSource(DsCli_Ad);
    DBEdDia_Fechamento->setDataField(QStringLiteral("Dia_Fechamento"));
    Rotulo("LbDia_Vencimento", QStringLiteral("Dia Vencimento"), 6, 1);
    DBEdDia_Vencimento = Controle<DBEdit>("DBEdDia_Vencimento", 6, 1);
    DBEdDia_Vencimento->setDataSource(DsCli_Ad);
    DBEdDia_Vencimento->setDataField(QStringLiteral("Dia_Vencimento"));

    Rotulo("LbEnquadramento", QStringLiteral("Enquadramento"), 6, 2);
    CmbEnquadramento = Controle<DBIndexComboBox>("CmbEnquadramento", 6, 2);
    CmbEnquadramento->setDataSource(DsPess_Juridica);
    CmbEnquadramento->setDataField(QStringLiteral("Enquadramento"));
    CmbEnquadramento->addItems({QStringLiteral("Lucro Real"), QStringLiteral("Lucro Presumido"),
                                QStringLiteral("Simples Nacional"), QStringLiteral("Lucro Arbitrado")});
    Rotulo("LbTipo_Sociedade", QStringLiteral("Tipo de Sociedade"), 6, 3);
    CmbTipo_Sociedade = Controle<DBIndexComboBox>("CmbTipo_Sociedade", 6, 3);
    CmbTipo_Sociedade->setDataSource(DsPess_Juridica);
    CmbTipo_Sociedade->setDataField(QStringLiteral("Tipo_Sociedade"));
    CmbTipo_Sociedade->addItems({QStringLiteral("Sociedade Comum"), QStringLiteral("Sociedade Simples"),
                                 QStringLiteral("Sociedade Limitada"), QStringLiteral("Contribuinte Individual"),
                                 QStringLiteral("Sociedade Comandita Simples"),
                                 QStringLiteral("Sociedade Nome Coletivo"),
                                 QStringLiteral("Sociedade Comandita Ações  S/A"),
                                 QStringLiteral("Sociedade Conta de Participação")});
    LbLibera = Controle<QLabel>("LbLibera", 6, 4);
    // One set of address controls for the main ("Faturamento") and the
    // billing ("Cobrança") address.
    RbFaturamento = Controle<QRadioButton>("RbFaturamento", 6, 5);
    RbFaturamento->setText(QStringLiteral("Faturamento"));
    RbFaturamento->setChecked(true);
    RbCobranca = Controle<QRadioButton>("RbCobranca", 5, 5);
    RbCobranca->setText(QStringLiteral("Cobrança"));
    connect(RbCobranca, &QRadioButton::toggled, this, [this](bool cobranca) { pEnderecoExibido(cobranca); });
    Rotulo("LbEmail_Copia", QStringLiteral("Cópia E-mails Financeiro"), 7, 0, 2);
    DBMemoEmail_Copia = Controle<DBMemo>("DBMemoEmail_Copia", 7, 0, 2);
    DBMemoEmail_Copia->setDataSource(DsCli_Obs);
    DBMemoEmail_Copia->setDataField(QStringLiteral("Email_Financeiro"));
    Rotulo("LbObs", QStringLiteral("Observação Geral"), 7, 2, 3);
    DBMemoObs = Controle<DBMemo>("DBMemoObs", 7, 2, 3);
    DsPess_Obs = new DataSource(CdsPess_Obs, this);
    DBMemoObs->setDataSource(DsPess_Obs);
    DBMemoObs->setDataField(QStringLiteral("Obs"));
    LbLibera->setCursor(Qt::PointingHandCursor);
    connect(LbLibera, &QLabel::linkActivated, this, [this] { Guard([this] { LbLiberaClick(); }); });

    for (DBEdit* fone : {DBEdFone1, DBEdFone2}) {
        fone->installEventFilter(this);
        connect(fone, &QLineEdit::editingFinished, this, [this, fone] { pMascaraFone(fone); });
    }
    connect(DBEdCep, &QLineEdit::editingFinished, this, [this] { Guard([this] { pSaiCep(); }); });
    connect(DBEdEmail, &QLineEdit::editingFinished, this, [this] { Guard([this] { pSaiEmail(DBEdEmail); }); });
    connect(DBEdEmail_Financeiro, &QLineEdit::editingFinished, this,
            [this] { Guard([this] { pSaiEmail(DBEdEmail_Financeiro); }); });

    m_municipio.Edit = DBEdCod_Municipio;
    m_municipio.Nome = LbNome_Municipio;
    m_municipio.sSQL = QStringLiteral("SELECT Nome FROM Municipios WHERE Cod_Municipio = ");
    m_municipio.sCampoNome = QStringLiteral("Nome");
    pLigaCodigo(m_municipio);
    m_cnae.Edit = DBEdID_CNAE;
    m_cnae.Nome = LbDsc_CNAE;
    m_cnae.sSQL = QStringLiteral("SELECT Cod_CNAE || ' - ' || Descricao AS Descricao FROM CNAE WHERE ID_CNAE = ");
    m_cnae.sCampoNome = QStringLiteral("Descricao");
    pLigaCodigo(m_cnae);
    new clients::TListasCliente(this, GradeDados, 9);
}

ClientDataSet* TFrmCadClientes::fSatelite(const char* sNome, const char* sProvedor)
{
    auto* cds = new ClientDataSet(this);
    cds->setObjectName(QString::fromLatin1(sNome));
    cds->SetProviderName(QString::fromLatin1(sProvedor));
    cds->SetRemoteServer(DM1->DMClientes);
    // A saved client's data is changed under the clients module's edit right.
    const auto direito = [this](ClientDataSet&) {
        if (m_modo == 1)
            fPermissao(1, 24, 0, nivModulo, opAlterar, true, true);
    };
    cds->BeforeInsert = direito;
    cds->BeforeEdit = direito;
    // A row added while editing belongs to the person shown.
    cds->AfterInsert = [this](ClientDataSet& d) {
        const Field* id = Cadastro()->FieldByName(QStringLiteral("ID_Pessoa"));
        if (!id->IsNull() && !d.params().isEmpty())
            d.FieldByName(d.params()[0].name)->SetAsInteger(id->AsInteger());
    };
    return cds;
}

void TFrmCadClientes::pAbreSatelite(ClientDataSet* Cds, int iID, void (*pPadroes)(ClientDataSet*))
{
    Cds->Close();
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    Cds->params()[0].value = iID;
    Cds->Open();
    if (pPadroes && m_modo != 1 && Cds->IsEmpty()) {
        Cds->Append();
        pPadroes(Cds);
    }
}

void TFrmCadClientes::pMascaraFone(DBEdit* Fone)
{
    if (Field* f = Fone->field())
        f->SetEditMask(fMaskTelefone(f->AsString()));
}

bool TFrmCadClientes::eventFilter(QObject* watched, QEvent* event)
{
    // A phone is typed without a mask: only digits and backspace reach it.
    if (watched == DBEdFone1 || watched == DBEdFone2) {
        auto* fone = static_cast<DBEdit*>(watched);
        if (event->type() == QEvent::FocusIn) {
            if (Field* f = fone->field())
                f->SetEditMask(QString());
        } else if (event->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(event);
            const QString t = tecla->text();
            if (!t.isEmpty() && tecla->key() != Qt::Key_Backspace && !(t.size() == 1 && t.at(0).isDigit())
                && t.at(0).isPrint())
                return true;
        }
    }
    return TFrmCadastro::eventFilter(watched, event);
}

void TFrmCadClientes::pEnderecoExibido(bool bCobranca)
{
    DataSource* fonte = bCobranca ? DsPess_Juridica : DsPadrao;
    for (DBEdit* e : {DBEdTipo_End, DBEdEndereco, DBEdEnd_Nro, DBEdComplemento, DBEdBairro, DBEdCod_Municipio, DBEdCep,
                      DBEdUF})
        e->setDataSource(fonte);
    CmbRegiao->setDataSource(fonte);
    pMostraCodigo(m_municipio);
}

void TFrmCadClientes::pSaiCep()
{
    const Field* f = DBEdCep->field();
    const QString cep = f ? f->AsString() : QString();
    if (cep.isEmpty() || cep == m_cepMostrado)
        return;
    pPreencheEndereco(cep);
}

void TFrmCadClientes::pPreencheEndereco(const QString& sCep)
{
    const Field* pesquisa = DM1->CdsCfgConn->Active() ? DM1->CdsCfgConn->FindField(QStringLiteral("Pesq_CEP")) : nullptr;
    const auto consulta = pesquisa && pesquisa->AsInteger() == 1 ? fPesquisaCEP : fPesquisaCEPWeb;
    consulta(sCep, DBEdTipo_End, DBEdUF, DBEdEndereco, DBEdBairro, DBEdCod_Municipio, LbNome_Municipio);
    m_cepMostrado = sCep;
}

void TFrmCadClientes::pSaiEmail(DBEdit* Edit)
{
    const QString email = Edit->field() ? Edit->field()->AsString() : QString();
    if (email.isEmpty() || fValidaEmail(email))
        return;
    Edit->setFocus();
    MsgBoxAbort(QStringLiteral("E-mail inválido."));
}

void TFrmCadClientes::pNovoRegistro()
{
    ClientDataSet* ds = Cadastro();
    m_modo = clients::fModoCliente(true, ds->FieldByName(QStringLiteral("Cliente"))->Tag());
    if (m_modo == 0) {
        for (const char* papel : {"Usuario", "Empresa", "Prospect", "Fornecedor", "Parceiro", "Cli_Parceiro",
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
    ds->FieldByName(QStringLiteral("Cliente"))->SetAsInteger(1);
}

void TFrmCadClientes::pRegistroMostrado()
{
    ClientDataSet* ds = Cadastro();
    if (!ds->IsEditing())
        m_modo = 1;
    const Field* id = ds->FieldByName(QStringLiteral("ID_Pessoa"));
    const int idPessoa = id->IsNull() ? -1 : id->AsInteger();
    pAbreSatelite(CdsPess_Juridica, idPessoa, clients::pPadroesPess_Juridica);
    pAbreSatelite(CdsCli_Ad, idPessoa, clients::pPadroesCli_Ad);
    pAbreSatelite(CdsCli_PPPCfg, idPessoa, clients::pPadroesCli_PPPCfg);
    pAbreSatelite(CdsPess_Obs, idPessoa, nullptr);
    pAbreSatelite(CdsCli_Obs, idPessoa, nullptr);
    // A person found by the pre-check is saved as the row it is.
    if (m_modo == 2)
        SetTag(this, 1);
    pMaskTipoPessoa(ds->FieldByName(QStringLiteral("Tipo_Pessoa")), ds->FieldByName(QStringLiteral("Nro_Docto")),
                    ds->FieldByName(QStringLiteral("IE_RG")), ds->FieldByName(QStringLiteral("CCM_NIT")),
                    findChild<QLabel*>(QStringLiteral("LbNro_Docto")), findChild<QLabel*>(QStringLiteral("LbIE_RG")),
                    findChild<QLabel*>(QStringLiteral("LbCCM_NIT")), CmbEnquadramento, CmbTipo_Sociedade);
    ds->FieldByName(QStringLiteral("Cep"))->SetEditMask(QStringLiteral("99999-999;0; "));
    for (DBEdit* fone : {DBEdFone1, DBEdFone2})
        pMascaraFone(fone);
    // The region list holds the current region until it is dropped down.
    const Field* regiao = ds->FieldByName(QStringLiteral("ID_Regiao"));
    pRetornaDataSetServer(CdsRegioes, QStringLiteral("SELECT ID_Regiao, Descricao FROM Regioes WHERE ID_Regiao = %1")
                                          .arg(regiao->IsNull() ? -1 : regiao->AsInteger()));
    pMostraCodigo(m_municipio);
    pMostraCodigo(m_cnae);
    m_doctoMostrado = ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
    // A postal code brought by the pre-check fills the new person's address.
    const QString cep = ds->FieldByName(QStringLiteral("Cep"))->AsString();
    if (m_modo == 0 && !cep.isEmpty())
        pPreencheEndereco(cep);
    m_cepMostrado = cep;
    m_liberado = false;
    pProtecao();
}

void TFrmCadClientes::pProtecao()
{
    const clients::EstadoProtecao e = clients::fEstadoProtecao(m_modo == 1, m_liberado);
    for (const char* nome : kProtegidos)
        pHabDBEdit(findChild<DBEdit*>(QString::fromLatin1(nome)), !e.somenteLeitura);
    if (e.somenteLeitura) {
        CmbEnquadramento->setEnabled(false);
        CmbTipo_Sociedade->setEnabled(false);
    } else {
        const bool juridica = Cadastro()->FieldByName(QStringLiteral("Tipo_Pessoa"))->AsInteger() > 0;
        CmbEnquadramento->setEnabled(juridica);
        CmbTipo_Sociedade->setEnabled(juridica);
    }
    LbLibera->setText(QStringLiteral("<a href=\"#\">") + e.textoLink + QStringLiteral("</a>"));
    LbLibera->setToolTip(e.dica);
    LbLibera->setEnabled(e.linkHabilitado);
}

void TFrmCadClientes::LbLiberaClick()
{
    m_liberado = clients::fAlternaProtecao(m_liberado, [] { return fLiberacaoUsuario(QString()); });
    pProtecao();
}

void TFrmCadClientes::pAntesConfirmar()
{
    // The billing address follows the main one while it is empty.
    if (fTemLinha(CdsPess_Juridica))
        clients::pCopiaEnderecoCobranca(Cadastro(), CdsPess_Juridica);
}

void TFrmCadClientes::pValidaRegistro()
{
    ClientDataSet* ds = Cadastro();
    clients::DadosValidacaoCliente d;
    const Field* cnae = CdsPess_Juridica->FieldByName(QStringLiteral("ID_CNAE"));
    d.codCNAE = cnae->IsNull() ? QString() : cnae->AsString();
    d.dscCNAE = LbDsc_CNAE->text();
    d.emailFinanceiro = CdsPess_Juridica->FieldByName(QStringLiteral("Email"))->AsString();
    if (fTemLinha(CdsCli_Obs))
        d.copiaEmailFinanceiro = CdsCli_Obs->FieldByName(QStringLiteral("Email_Financeiro"))->AsString();
    d.nroDocto = ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
    d.rotuloDocto = ds->FieldByName(QStringLiteral("Nro_Docto"))->DisplayLabel();
    d.diaFechamento = CdsCli_Ad->FieldByName(QStringLiteral("Dia_Fechamento"))->AsInteger();
    d.diaVencimento = CdsCli_Ad->FieldByName(QStringLiteral("Dia_Vencimento"))->AsInteger();
    const QString recusa = clients::fValidaCliente(d);
    if (!recusa.isEmpty())
        MsgBoxAbort(recusa);

    if (m_modo == 0) {
        fExisteCadastro(ds, QStringLiteral("Nro_Docto"), d.nroDocto, QStringLiteral("Nome"),
                        QStringLiteral("CNPJ/CPF/CEI já está cadastrado para"));
    } else {
        m_doctoAntigo = clients::pMudancaDocumento(ds, m_doctoMostrado, [](const QString& n, int tipo) {
            return int(fDocumentoDuplicado(n, qint16(tipo)));
        });
    }
    Field* codigo = ds->FieldByName(QStringLiteral("Cod_Cliente"));
    if (codigo->IsNull() || codigo->AsInteger() == 0)
        codigo->SetAsInteger(fRetornaIDServer(QStringLiteral("0"), QStringLiteral("Cod_Cliente")));
}

void TFrmCadClientes::pRegistroGravado()
{
    m_modo = 1;
}

void TFrmCadClientes::pRegistroSalvo()
{
    // The old number of a changed document is principal again when one row
    // alone still holds it.
    if (!m_doctoAntigo.isEmpty()) {
        TDMClientesClient(DM1->SQLConn).fNormalizaDocumento(m_doctoAntigo);
        m_doctoAntigo.clear();
    }
    m_doctoMostrado = Cadastro()->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
}

void TFrmCadClientes::FormClose()
{
    Cadastro()->FieldByName(QStringLiteral("Cliente"))->SetTag(0);
    for (const char* fone : {"Fone1", "Fone2"})
        Cadastro()->FieldByName(QString::fromLatin1(fone))->SetEditMask(QString());
    TFrmCadastro::FormClose();
}

} // namespace vemo
