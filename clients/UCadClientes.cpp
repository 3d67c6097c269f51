#include "UCadClientes.h"

#include "UCliListas.h"
#include "UPessoaRegras.h"

#include "core/UCEP.h"
#include "core/UControlesPessoa.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"
#include "core/UValidacao.h"
#include "core/rules/UTextos.h"

#include "platform/ui/Widgets.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Messages.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/TagHint.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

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
    CdsPess_Certs = fSatelite("CdsPess_Certs", "DspPess_Certs");
    DsPess_Juridica = new DataSource(CdsPess_Juridica, this);
    DsCli_Ad = new DataSource(CdsCli_Ad, this);
    DsCli_Obs = new DataSource(CdsCli_Obs, this);
    DsPess_Obs = new DataSource(CdsPess_Obs, this);
    DsCli_PPPCfg = new DataSource(CdsCli_PPPCfg, this);
    DsPess_Certs = new DataSource(CdsPess_Certs, this);
    AdicionaDetalhe(CdsPess_Juridica, QStringLiteral("ID_Pessoa"));
    AdicionaDetalhe(CdsCli_Ad, QStringLiteral("ID_Cliente"));
    AdicionaDetalhe(CdsCli_PPPCfg, QStringLiteral("ID_Cliente"));
    AdicionaDetalhe(CdsPess_Obs, QStringLiteral("ID_Pessoa"));
    AdicionaDetalhe(CdsCli_Obs, QStringLiteral("ID_Cliente"));
    AdicionaDetalhe(CdsPess_Certs, QStringLiteral("ID_Pessoa"));

    // The identity of the client above the pages.
    DBEdNome = Campo<DBEdit>("LbNome", QStringLiteral("Razão Social"), "DBEdNome", "Nome", 0, 1, 3);
    DBEdCod_Cliente = Campo<DBEdit>("LbCod_Cliente", QStringLiteral("Código Cliente"), "DBEdCod_Cliente",
                                    "Cod_Cliente", 0, 4);
    DBEdFantasia = Campo<DBEdit>("LbFantasia", QStringLiteral("Nome Fantasia"), "DBEdFantasia", "Fantasia", 1, 1);
    DBEdNro_Docto = Campo<DBEdit>("LbNro_Docto", QStringLiteral("Nº CNPJ"), "DBEdNro_Docto", "Nro_Docto", 1, 2);
    DBEdIE_RG = Campo<DBEdit>("LbIE_RG", QStringLiteral("Nº Insc. Estadual"), "DBEdIE_RG", "IE_RG", 1, 3);
    DBEdCCM_NIT = Campo<DBEdit>("LbCCM_NIT", QStringLiteral("Nº CCM"), "DBEdCCM_NIT", "CCM_NIT", 1, 4);
    DBEdCCM_NIT->setToolTip(QStringLiteral("Cadastro de Contribuinte Mobiliários "));
    LbLibera = Controle<QLabel>("LbLibera", 1, 0);
    LbLibera->setCursor(Qt::PointingHandCursor);
    connect(LbLibera, &QLabel::linkActivated, this, [this] { Guard([this] { LbLiberaClick(); }); });

    PgcCliente = Controle<QTabWidget>("PgcCliente", 2, 0, 5);
    // Every page's caption shows whole: the record is as wide as its tabs.
    PgcCliente->setUsesScrollButtons(false);
    PgcCliente->setElideMode(Qt::ElideNone);
    pCriaGeral();
    pCriaComercial();
    pCriaFinanceiro();
    pCriaOperacional();
    pCriaESocial();
    new clients::TListasCliente(this, PgcCliente);
    ConnectGuarded(PgcCliente, &QTabWidget::currentChanged, this, [this] { PgcClienteChange(); });
    // The pages of fields scroll: the buttons stay on a 768-pixel screen.
    for (QWidget* pagina : {TbsGeral, TbsFinanceiro, TbsESocial})
        MakeScrolling(pagina);
    resize(980, kMaxFormHeight);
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

bool TFrmCadClientes::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched == DBMemoEmail_Copia) {
        // Focus taken by another window (the refusal's own message box) is
        // no leaving of the list: the list is checked once.
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(event)->reason();
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
            Guard([this] { pSaiCopiaEmail(); });
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->isEnabled()) {
            if (watched == Logo.ImgLogo)
                Guard([this] { Logo.pEscolhe(this); });
            else if (watched == Logo.LbExcluirLogo)
                Guard([this] { Logo.pExclui(); });
            else if (watched == Certificado.LbSelecionar)
                Guard([this] { Certificado.pSelecionaArquivo(this); });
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
    // The region list holds the region of the address shown.
    pRetornaDataSetServer(CdsRegioes, QStringLiteral("SELECT ID_Regiao, Descricao FROM Regioes WHERE ID_Regiao = %1")
                                          .arg(fInteiroCampo(fonte->DataSet(), "ID_Regiao", -1)));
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
    pPreencheEnderecoCEP(sCep, DBEdTipo_End, DBEdUF, DBEdEndereco, DBEdBairro, DBEdCod_Municipio, LbNome_Municipio);
    m_cepMostrado = sCep;
}

void TFrmCadClientes::pSaiEmail(DBEdit* Edit)
{
    pConfereEmail(Edit);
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
    CdsPess_Certs->Close();
    m_comercialCarregado = m_financeiroCarregado = m_operacionalCarregado = m_esocialCarregado = false;
    // A person found by the pre-check is saved as the row it is.
    if (m_modo == 2)
        SetTag(this, 1);
    pMaskTipoPessoa(ds->FieldByName(QStringLiteral("Tipo_Pessoa")), ds->FieldByName(QStringLiteral("Nro_Docto")),
                    ds->FieldByName(QStringLiteral("IE_RG")), ds->FieldByName(QStringLiteral("CCM_NIT")),
                    findChild<QLabel*>(QStringLiteral("LbNro_Docto")), findChild<QLabel*>(QStringLiteral("LbIE_RG")),
                    findChild<QLabel*>(QStringLiteral("LbCCM_NIT")), CmbEnquadramento, CmbTipo_Sociedade);
    // The postal code's and phones' masks, the region list holding the current
    // region until it is dropped down, the municipality's name.
    pMostraEnderecoPessoa(ds, {DBEdFone1, DBEdFone2}, CdsRegioes, m_municipio);
    pMostraCNAE(fInteiroCampo(CdsPess_Juridica, "ID_CNAE"));
    EdUsuario->clear();
    EdCadastro->clear();
    PgcGeral->setCurrentWidget(TbsObservacao);
    m_doctoMostrado = ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
    // A postal code brought by the pre-check fills the new person's address.
    const QString cep = ds->FieldByName(QStringLiteral("Cep"))->AsString();
    if (m_modo == 0 && !cep.isEmpty())
        pPreencheEndereco(cep);
    m_cepMostrado = cep;
    m_liberado = false;
    pProtecao();
    for (DBEdit* e : {DBEdEmail, DBEdSite})
        Q_EMIT e->textChanged(e->text());
    pVisibilidadePaginas();
    PgcCliente->setCurrentWidget(TbsGeral);
}

void TFrmCadClientes::pProtecao()
{
    const clients::EstadoProtecao e = clients::fEstadoProtecao(m_modo == 1, m_liberado);
    for (const char* nome : kProtegidos)
        pHabDBEdit(findChild<DBEdit*>(QString::fromLatin1(nome)), !e.somenteLeitura);
    // The fiscal choices of "Financeiro" are protected as well.
    pHabFinanceiro();
    LbLibera->setText(QStringLiteral("<a href=\"#\">") + e.textoLink + QStringLiteral("</a>"));
    LbLibera->setToolTip(e.dica);
    LbLibera->setEnabled(e.linkHabilitado);
}

void TFrmCadClientes::LbLiberaClick()
{
    m_liberado = clients::fAlternaProtecao(m_liberado, fLiberacaoOutroUsuario);
    pProtecao();
}

void TFrmCadClientes::pAntesConfirmar()
{
    // A saved client whose own rows alone changed is checked as well.
    if (!Cadastro()->IsEditing() && m_modo == 1)
        pValidaCliente();
    // The billing address follows the main one while it is empty.
    if (fTemLinha(CdsPess_Juridica))
        clients::pCopiaEnderecoCobranca(Cadastro(), CdsPess_Juridica);
}

void TFrmCadClientes::pValidaCliente()
{
    ClientDataSet* ds = Cadastro();
    clients::DadosValidacaoCliente d;
    // A code typed and not yet looked up is looked up first.
    pSaiCNAE();
    d.codCNAE = EdCod_CNAE->Text();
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
    // What leaving a field refuses is refused on Confirmar too.
    if (fTemLinha(CdsCli_Obs))
        pSaiCopiaEmail();
    for (DBEdit* mes : {DBEdMes_Cronograma, DBEdMes_Periodico, DBEdMes_RelAnual})
        pSaiMes(mes);
    if (DBEdID_Transmissor->field() && fTemLinha(CdsCli_Ad))
        pSaiTransmissor();
    pValidaESocial();
}

void TFrmCadClientes::pValidaRegistro()
{
    ClientDataSet* ds = Cadastro();
    pGuardaCCM(ds->FieldByName(QStringLiteral("CCM_NIT")));
    pValidaCliente();
    const QString nroDocto = ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();

    if (m_modo == 0) {
        fExisteCadastro(ds, QStringLiteral("Nro_Docto"), nroDocto, QStringLiteral("Nome"),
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
    pVisibilidadePaginas();
}

void TFrmCadClientes::pRegistroSalvo()
{
    // The old number of a changed document is principal again when one row
    // alone still holds it.
    if (!m_doctoAntigo.isEmpty()) {
        TDMClientesClient(DM1->SQLConn).fNormalizaDocumento(m_doctoAntigo);
        m_doctoAntigo.clear();
        // A list of clients shows the changed principal holder: it is read
        // again, on the client saved.
        ClientDataSet* ds = Cadastro();
        if (ds->RecordCount() > 1) {
            const QVariant id = ds->FieldByName(QStringLiteral("ID_Pessoa"))->Value();
            ds->Close();
            ds->Open();
            ds->Locate(QStringLiteral("ID_Pessoa"), id);
        }
    }
    // The closing day is changed again only after "Alterar".
    if (m_financeiroCarregado) {
        pHabDBEdit(DBEdDia_Fechamento, false);
        pHabFinanceiro();
    }
    m_doctoMostrado = Cadastro()->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
}

void TFrmCadClientes::FormClose()
{
    ClientDataSet* ds = Cadastro();
    ds->FieldByName(QStringLiteral("Cliente"))->SetTag(0);
    // The document's labels return to those of a company.
    ds->FieldByName(QStringLiteral("Nro_Docto"))->SetDisplayLabel(QStringLiteral("Nº CNPJ"));
    ds->FieldByName(QStringLiteral("IE_RG"))->SetDisplayLabel(QStringLiteral("Nº Insc. Estadual"));
    for (const char* fone : {"Fone1", "Fone2"})
        Cadastro()->FieldByName(QString::fromLatin1(fone))->SetEditMask(QString());
    TFrmCadastro::FormClose();
}

} // namespace vemo

#include "moc_UCadClientes.cpp"
