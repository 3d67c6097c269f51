#include "UDoctos_Anexo.h"

#include "UCliListas.h"
#include "UContratosRegras.h"

#include "core/UCadastro.h"
#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UEscolheArquivo.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPaginaCadastro.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"
#include "platform/data/Errors.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

using namespace clients;

QStringList fItensTipoDocto()
{
    return {QStringLiteral("Programa"), QStringLiteral("Laudo"), QStringLiteral("Perícia"), QStringLiteral("Outros")};
}

namespace {

// The columns a document row's checks and pickers rely on.
void pPreparaCampos(ClientDataSet* ds)
{
    for (const auto& [campo, rotulo] : {std::pair{"Descricao", "Descrição"}, std::pair{"Dta_Docto", "Data"}}) {
        if (Field* f = ds->FindField(QString::fromLatin1(campo))) {
            f->SetRequired(true);
            f->SetDisplayLabel(QString::fromUtf8(rotulo));
        }
    }
    for (const char* campo : {"Dta_Docto", "Dta_Vigencia"}) {
        if (ds->FindField(QString::fromLatin1(campo)))
            pCampoData(*ds, campo);
    }
}

QString fTextoCampo(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace

// --- The editor -------------------------------------------------------------------------------

TFrmDoctos_Anexo::TFrmDoctos_Anexo(QWidget* parent)
    : TFrmLinhaCadastro("FrmDoctos_Anexo", QStringLiteral("Documento Digitalizado"), parent)
{
    DsDoctos_Anexo = DsLinha;
    QWidget* dados = PanelDados;
    QGridLayout* grade = GradeDados;
    PaginaCadastro p(dados, grade);
    DBEdDescricao = p.campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", DsDoctos_Anexo,
                                    "Descricao", 0, 0, 3);
    LbTipo_Docto = p.rotulo("LbTipo_Docto", QStringLiteral("Tipo"), 1, 0);
    CmbTipo_Docto = p.controle<DBIndexComboBox>("CmbTipo_Docto", 1, 0);
    CmbTipo_Docto->setDataSource(DsDoctos_Anexo);
    CmbTipo_Docto->setDataField(QStringLiteral("Tipo_Docto"));
    CmbTipo_Docto->addItems(fItensTipoDocto());
    CmbTipo_Docto->SetOffset(2);
    QLabel* data = p.rotulo("LbDta_Docto", QStringLiteral("Data <font color=\"red\">*</font>"), 1, 1);
    data->setTextFormat(Qt::RichText);
    DtpDta_Docto = p.controle<DBDataPicker>("DtpDta_Docto", 1, 1);
    DtpDta_Docto->setDataSource(DsDoctos_Anexo);
    DtpDta_Docto->setDataField(QStringLiteral("Dta_Docto"));
    p.rotulo("LbDta_Vigencia", QStringLiteral("Data Vigência"), 1, 2);
    DtpDta_Vigencia = p.controle<DBDataPicker>("DtpDta_Vigencia", 1, 2);
    DtpDta_Vigencia->setDataSource(DsDoctos_Anexo);
    DtpDta_Vigencia->setDataField(QStringLiteral("Dta_Vigencia"));
    DBCkbApp_SESMT = p.caixa("DBCkbApp_SESMT", QStringLiteral("Não Exibir no Módulo RH (Cliente)"), DsDoctos_Anexo,
                             "App_SESMT", 2, 0, 3);
    DBCkbApp_SESMT->SetReversed(true);
    grade->setColumnStretch(0, 1);
    grade->setRowStretch(6, 1);
    resize(620, 230);
}

void TFrmDoctos_Anexo::FormShow()
{
    ClientDataSet* ds = Doctos();
    pPreparaCampos(ds);
    if (!ds->IsEditing()) {
        SetTag(this, 1);
        Painel.BtnOk->setFocus();
    } else if (ds->State() == DataSetState::Insert) {
        ds->FieldByName(QStringLiteral("App_SESMT"))->SetAsInteger(0);
        ds->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        ds->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
        SetCaption(windowTitle() + fSufixoNovoRegistro());
    }
    pMostraAuditoria(ds, Painel.EdUsu_Cad, Painel.EdDta_Cad);
    const bool tipo = fInteiroCampo(ds, "Tipo_Docto") > kTipoDoctoContrato;
    LbTipo_Docto->setVisible(tipo);
    CmbTipo_Docto->setVisible(tipo);
    // The programme-document functions' rows keep their type and dates.
    const bool livre = fInteiroCampo(ds, "Orig_Registro") == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{CmbTipo_Docto, DtpDta_Docto, DtpDta_Vigencia})
        w->setEnabled(livre);
}

// --- The opener -------------------------------------------------------------------------------

TListaDoctos_Anexo::TListaDoctos_Anexo(QWidget* Pagina, Dono dono) : QObject(Pagina), m_dono(std::move(dono))
{
    if (m_dono.sProvedor.isEmpty())
        m_dono.sProvedor = QStringLiteral("DspDoctos_Anexo");
    if (!m_dono.Servidor)
        m_dono.Servidor = DM1->DMCadastros;
    if (m_dono.sChave.isEmpty())
        m_dono.sChave = QStringLiteral("ID_DoctoAnexo");
    if (m_dono.sRegistro.isEmpty())
        m_dono.sRegistro = QStringLiteral("ID_Registro");
    if (m_dono.iLimiteMB <= 0)
        m_dono.iLimiteMB = kLimiteDocumentoMB;
    if (!m_dono.fEditor) {
        m_dono.fEditor = [](ClientDataSet* ds, QWidget* pai) {
            TFrmDoctos_Anexo dlg(pai);
            dlg.DsDoctos_Anexo->SetDataSet(ds);
            return ShowModal(&dlg);
        };
    }
    if (m_dono.Colunas.isEmpty())
        m_dono.Colunas = {{"Descricao", "Descrição"}, {"Dta_Docto", "Data"},   {"Dta_Vigencia", "Vigência"},
                          {"Extensao", "Arquivo"},    {"Dta_Cad", "Cadastro"}, {"Hora_Cad", "Hora"}};
    CdsDoctos_Anexo = new ClientDataSet(this);
    CdsDoctos_Anexo->setObjectName(QStringLiteral("CdsDoctos_Anexo"));
    CdsDoctos_Anexo->SetProviderName(m_dono.sProvedor);
    CdsDoctos_Anexo->SetRemoteServer(m_dono.Servidor);
    // Deleted documents stay in the table and never show.
    CdsDoctos_Anexo->SetFilter(QStringLiteral("Status < 2"));
    CdsDoctos_Anexo->SetFiltered(true);
    const auto direito = [this](ClientDataSet& d) {
        if (m_dono.pDireito)
            m_dono.pDireito(d);
    };
    CdsDoctos_Anexo->BeforeInsert = direito;
    CdsDoctos_Anexo->BeforeEdit = direito;
    DsDoctos_Anexo = new DataSource(CdsDoctos_Anexo, this);

    auto* vb = new QVBoxLayout(Pagina);
    Grid = new DBGrid(Pagina);
    Grid->setObjectName(QStringLiteral("DBGridDoctos_Anexo"));
    Grid->setDataSource(DsDoctos_Anexo);
    Grid->SetMultiSelect(true);
    pCtrlASelecionaTodos(Grid);
    vb->addWidget(Grid, 1);
    auto* botoes = new QHBoxLayout;
    BtnUpLoad = MakeButton(Pagina, "BtnUpLoad", QStringLiteral("UpLoad"));
    BtnVisualizar = MakeButton(Pagina, "BtnVisualizar", QStringLiteral("Visualizar"));
    BtnIncluir = MakeButton(Pagina, "BtnInDoctos_Anexo", QStringLiteral("Incluir"));
    BtnEditar = MakeButton(Pagina, "BtnEdDoctos_Anexo", QStringLiteral("Editar"));
    BtnExcluir = MakeButton(Pagina, "BtnExDoctos_Anexo", QStringLiteral("Excluir"));
    botoes->addWidget(BtnUpLoad);
    botoes->addWidget(BtnVisualizar);
    botoes->addStretch(1);
    for (QPushButton* b : {BtnIncluir, BtnEditar, BtnExcluir})
        botoes->addWidget(b);
    vb->addLayout(botoes);

    ConnectGuarded(BtnIncluir, &QPushButton::clicked, this, [this] { pIncluir(); });
    ConnectGuarded(BtnEditar, &QPushButton::clicked, this, [this] { pEditar(); });
    ConnectGuarded(BtnExcluir, &QPushButton::clicked, this, [this] { pExcluir(); });
    ConnectGuarded(BtnUpLoad, &QPushButton::clicked, this, [this] { pUpLoad(); });
    ConnectGuarded(BtnVisualizar, &QPushButton::clicked, this, [this] { pVisualizar(); });
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] {
        Guard([this] {
            if (BtnEditar->isEnabled())
                pEditar();
        });
    });
    pHabBotoes();
}

void TListaDoctos_Anexo::pAbre()
{
    ClientDataSet* ds = CdsDoctos_Anexo;
    ds->Close();
    if (ds->params().isEmpty())
        ds->FetchParams();
    const QList<QPair<const char*, QVariant>> valores = {{"Tipo_Docto", m_dono.iTipo_Docto},
                                                          {"ID_Cliente", m_dono.fCliente()},
                                                          {"ID_Registro", m_dono.fRegistro()}};
    for (int i = 0; i < valores.size() && i < ds->params().count(); ++i)
        ds->params()[i].value = valores[i].second;
    ds->Open();
    pPreparaCampos(ds);
    pColunas(ds, Grid, m_dono.Colunas);
    pHabBotoes();
}

void TListaDoctos_Anexo::pHabBotoes()
{
    const ClientDataSet* ds = CdsDoctos_Anexo;
    const bool linhas = ds->Active() && !ds->IsEmpty();
    BtnIncluir->setEnabled(true);
    BtnEditar->setEnabled(linhas);
    BtnExcluir->setEnabled(linhas);
    BtnUpLoad->setEnabled(linhas);
    BtnVisualizar->setEnabled(linhas && !fTextoCampo(ds, "Extensao").trimmed().isEmpty());
}

int TListaDoctos_Anexo::pEditor()
{
    return m_dono.fEditor(CdsDoctos_Anexo, Grid->window());
}

QString TListaDoctos_Anexo::fPasta(const ClientDataSet* ds) const
{
    const int cliente = fInteiroCampo(ds, "ID_Cliente");
    return m_dono.fPasta ? m_dono.fPasta(cliente, ds->FieldByName(m_dono.sRegistro)->AsInteger())
                         : fPastaDocumentos(cliente);
}

void TListaDoctos_Anexo::pIncluir()
{
    if (m_dono.pAntes)
        m_dono.pAntes();
    if (!CdsDoctos_Anexo->Active())
        pAbre();
    ClientDataSet* ds = CdsDoctos_Anexo;
    ds->Append();
    const int id = fRetornaIDServer(QStringLiteral("0"), m_dono.sChave);
    ds->FieldByName(QStringLiteral("ID_Cliente"))->SetAsInteger(m_dono.fCliente());
    ds->FieldByName(m_dono.sRegistro)->SetAsInteger(m_dono.fRegistro());
    ds->FieldByName(m_dono.sChave)->SetAsInteger(id);
    if (Field* f = ds->FindField(QStringLiteral("Tipo_Registro")))
        f->SetAsInteger(0);
    const int tipo = m_dono.iTipoNovo > 0 ? m_dono.iTipoNovo : m_dono.iTipo_Docto;
    if (tipo > 0)
        ds->FieldByName(QStringLiteral("Tipo_Docto"))->SetAsInteger(tipo);
    ds->FieldByName(QStringLiteral("Orig_Registro"))->SetAsInteger(0);
    if (pEditor() == mrOk) {
        pAbre();
        ds->Locate(m_dono.sChave, id);
    }
    pHabBotoes();
}

void TListaDoctos_Anexo::pEditar()
{
    if (m_dono.pAntes)
        m_dono.pAntes();
    pEditor();
    pHabBotoes();
}

void TListaDoctos_Anexo::pExcluir()
{
    if (m_dono.pAntes)
        m_dono.pAntes();
    ClientDataSet* ds = CdsDoctos_Anexo;
    const QList<Bookmark> linhas = fLinhasExcluidas(ds, Grid);
    if (linhas.isEmpty())
        return;
    if (!Confirma(linhas.size() < 2 ? QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")
                                    : QStringLiteral("Deseja realmente excluir ( Deletar ) os %1 registros selecionados ?")
                                          .arg(linhas.size())))
        Abort();
    CursorEspera espera;
    const auto fim = qScopeGuard([this] {
        Grid->ClearSelection();
        pHabBotoes();
    });
    // The ids first: a row set to Status 2 leaves the filtered view.
    QList<int> ids;
    const Field* chave = ds->FieldByName(m_dono.sChave);
    for (const Bookmark b : linhas) {
        const int linha = ds->RowOfBookmark(b);
        if (linha >= 0)
            ids << ds->valueAt(linha, chave->Index()).toInt();
    }
    for (const int id : ids) {
        if (!ds->Locate(m_dono.sChave, id))
            continue;
        ds->Edit();
        ds->FieldByName(QStringLiteral("Status"))->SetAsInteger(2);
        ds->FieldByName(QStringLiteral("ID_Usu_Exc"))->SetAsInteger(fIDUsuarioLogado());
        ds->FieldByName(QStringLiteral("Dta_Exclusao"))->SetValue(QDateTime::currentDateTime());
        ds->Post();
        try {
            pAplicaJuntos({ds});
        } catch (...) {
            ds->CancelUpdates();
            throw;
        }
    }
}

void TListaDoctos_Anexo::pUpLoad()
{
    if (m_dono.pAntes)
        m_dono.pAntes();
    if (m_dono.pAntesUpLoad)
        m_dono.pAntesUpLoad();
    const QString arquivo = fEscolheArquivo(Grid->window(), QStringLiteral("Capturar Resultado"),
                                            QStringLiteral("PDF (*.pdf);;All (*.jpg *.JPG)"));
    if (arquivo.isEmpty())
        return;
    pEnviaArquivo(arquivo);
}

void TListaDoctos_Anexo::pEnviaArquivo(const QString& sArquivo)
{
    ClientDataSet* ds = CdsDoctos_Anexo;
    if (!ds->Active() || ds->IsEmpty() || ds->FieldByName(m_dono.sChave)->IsNull())
        return;
    pValidaTamanhoUpload(sArquivo, QStringLiteral("MB"), m_dono.iLimiteMB);
    const QString extensao = fExtensaoDocumento(sArquivo);
    if (extensao.isEmpty())
        MsgBoxAbort(QStringLiteral("Arquivo com formato inválido!"));
    const int id = ds->FieldByName(m_dono.sChave)->AsInteger();
    const QString nome = fNomeDocumento(m_dono.fPrefixo(id), extensao);
    // The file is stored before the row points at it; a failed send has
    // shown its error and leaves the row as it was.
    if (!fExcUpLoadFileServer(sArquivo, fPasta(ds), nome))
        Abort();
    ds->Edit();
    ds->FieldByName(QStringLiteral("Extensao"))->SetAsString(extensao);
    ds->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
    ds->Post();
    try {
        pAplicaJuntos({ds});
    } catch (...) {
        // The server's message has reached the user; the row shows what it holds.
        ds->CancelUpdates();
        throw;
    }
    pHabBotoes();
}

void TListaDoctos_Anexo::pVisualizar()
{
    ClientDataSet* ds = CdsDoctos_Anexo;
    const QString extensao = ds->Active() && !ds->IsEmpty() ? fTextoCampo(ds, "Extensao").trimmed() : QString();
    if (extensao.isEmpty())
        return;
    CursorEspera espera;
    const QString pasta = fDirTempPrivado();
    if (pasta.isEmpty())
        MsgBoxAbort(QStringLiteral("Não foi possível criar a pasta temporária para abrir o documento. Verifique o "
                                   "espaço e as permissões da pasta temporária do sistema."));
    const QString nome = fNomeDocumento(m_dono.fPrefixo(ds->FieldByName(m_dono.sChave)->AsInteger()), extensao);
    if (fExcDownLoadFileServer(fPasta(ds), pasta, nome))
        pAbreArquivo(pasta + nome);
}

QStringList fItensTipoProntuario()
{
    return {QStringLiteral("Ficha Clínica"), QStringLiteral("Exame Físico"),  QStringLiteral("Procedimento Diagnóstico"),
            QStringLiteral("Guia Encaminhamento"), QStringLiteral("Anotações"), QStringLiteral("Receituário"),
            QStringLiteral("ASO"), QStringLiteral("Laudo"), QStringLiteral("Atestado / Afastamento"),
            QStringLiteral("Outros")};
}

QString fTextoTipoProntuario(int iTipo_Docto)
{
    switch (iTipo_Docto) {
    case 3: return QStringLiteral("Proced. Diagnóstico");
    case 6: return QStringLiteral("Receituário Pontual");
    default: break;
    }
    const QStringList itens = fItensTipoProntuario();
    return iTipo_Docto >= 1 && iTipo_Docto <= itens.size() ? itens[iTipo_Docto - 1] : QString();
}

QList<QPair<const char*, const char*>> fColunasProntuario()
{
    return {{"Descricao", "Descrição"}, {"Dta_Docto", "Data"},   {"Tipo_Docto", "Tipo"},
            {"Extensao", "Arquivo"},    {"Dta_Cad", "Cadastro"}, {"Hora_Cad", "Hora"}};
}

void pTiposProntuario(DBGrid* Grid)
{
    // "Tipo" shows the kind's text; the dialog changes it.
    QStringList tipos;
    for (int t = 1; t <= 10; ++t)
        tipos << fTextoTipoProntuario(t);
    Grid->SetColumnPickList(QStringLiteral("Tipo_Docto"), tipos, 1);
    Grid->SetColumnReadOnly(QStringLiteral("Tipo_Docto"), true);
}

} // namespace vemo

#include "moc_UDoctos_Anexo.cpp"
