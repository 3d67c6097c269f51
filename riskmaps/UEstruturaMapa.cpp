/*
 * Base of the dialogs that edit one row of a list owned by the elaboration editor, together with
 * its photos and control measures. A derived dialog builds the pages, hands over the editor with
 * pAbreSobre and opens the extra data and measures by the row's keys. Sub-actions first pass
 * through pSalvaAntes, so pending edits of the row are saved before photos or measures change.
 * Those changes are then applied on their own, without waiting for the confirm button. Confirming
 * calls the derived pSalva; closing any other way asks about pending changes, and FormClose drops
 * what is left.
 */
#include "UEstruturaMapa.h"

#include "UMRPPRARegras.h"
#include "UMapaRiscosRegras.h"

#include "config/UCadMed_ControleCfg.h"
#include "core/UArquivos.h"
#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UEscolheArquivo.h"
#include "core/UFuncoes.h"
#include "core/UClique.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisa.h"
#include "core/UPesquisaServidor.h"
#include "core/UUtilitarios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace riskmaps;

namespace {

constexpr int kLarguraFoto = 251;
constexpr int kAlturaFoto = 207;

} // namespace

// The dataset is closed first so that the new values take effect on the next Open. Parameters are
// fetched when the list is still empty, because ParamByName needs them to exist; later calls reuse
// the list and replace the values named.
void pAbreComParametros(ClientDataSet* Cds, const QList<QPair<QString, QVariant>>& Parametros)
{
    Cds->Close();
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    for (const auto& [nome, v] : Parametros)
        Cds->ParamByName(nome).value = v;
    Cds->Open();
}

QLabel* fLinkMapa(QWidget* Pai, const char* sNome, const QString& sTexto)
{
    auto* l = MakeNamed<QLabel>(Pai, sNome);
    // The text is escaped because the label renders it as rich text. The "#" target exists just to
    // make QLabel emit linkActivated, which the caller connects.
    l->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(sTexto.toHtmlEscaped()));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return l;
}

TFrmEstruturaMapa::TFrmEstruturaMapa(const char* sNome, const char* sTabelaAd, QWidget* parent) : FormBase(parent)
{
    setObjectName(QString::fromLatin1(sNome));
    DsLinha = new DataSource(this);
    DsLinha->setObjectName(QStringLiteral("DsLinha"));
    CdsAd = fConjuntoLinha(sTabelaAd);
    DsAd = new DataSource(CdsAd, this);
    CdsCli_MRMedControle = fConjuntoLinha("Cli_MRMedControle");
    DsCli_MRMedControle = new DataSource(CdsCli_MRMedControle, this);
    Pgc = MakeNamed<QTabWidget>(this, "Pgc");
    // Photos are fetched when their page is shown rather than when the dialog opens, so a user who
    // stays on the other pages does not wait for the downloads.
    connect(Pgc, &QTabWidget::currentChanged, this, [this](int) {
        Guard([this] {
            if (Pgc->currentWidget() == TbsFotos)
                pMostraFotos();
        });
    });
    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    connect(BtnOk, &QPushButton::clicked, this, [this] { Guard([this] { BtnOkClick(); }); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

ClientDataSet* TFrmEstruturaMapa::fConjuntoLinha(const char* sTabela)
{
    auto* ds = new ClientDataSet(this);
    ds->setObjectName(QStringLiteral("Cds") + QString::fromLatin1(sTabela));
    ds->SetProviderName(QStringLiteral("Dsp") + QString::fromLatin1(sTabela));
    ds->SetRemoteServer(DM1->DMClientes);
    // A row refused by the server becomes an exception with the server's message, so the code
    // after the apply does not run as if it had worked.
    ds->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
        RaiseDatabaseError(e.message);
    };
    // New rows take the row's keys as they are inserted.
    ds->OnNewRecord = [this](ClientDataSet& d) {
        // m_chaves is read when a row is inserted, not when the dataset is created, so keys set
        // later by pAbreAd are used. Keys without a matching field are skipped, which lets
        // datasets of different tables share this handler.
        for (const auto& [campo, v] : m_chaves)
            if (d.FindField(campo))
                d.FieldByName(campo)->SetValue(v);
    };
    return ds;
}

void TFrmEstruturaMapa::pAbreSobre(TFrmCadCli_MRPPRA* Editor, const ContextoElaboracao& Contexto)
{
    // Must run before the methods that use the map or the editor: m_editor starts null, and fMapa,
    // fCliente and the photo folder read the map's dataset from this context.
    m_editor = Editor;
    m_ctx = Contexto;
}

ClientDataSet* TFrmEstruturaMapa::Linha() const
{
    return DsLinha->DataSet();
}

qint64 TFrmEstruturaMapa::fMapa() const
{
    return fInteiroCampo(m_ctx.CdsMapa, "ID_MapRisco");
}

qint64 TFrmEstruturaMapa::fCliente() const
{
    return fInteiroCampo(m_ctx.CdsMapa, "ID_Cliente");
}

QString TFrmEstruturaMapa::fPastaFotos() const
{
    return fPastaFotosMapa(fCliente(), fMapa());
}

QWidget* TFrmEstruturaMapa::fPaginaFotos(const QString& sTitulo)
{
    TbsFotos = MakeNamed<QWidget>(Pgc, "TbsFotos");
    auto* g = new QGridLayout(TbsFotos);
    // n counts from 0 while the names and fields count from 1. For n = 2 the widgets end in _03,
    // the caption field is Foto_Legenda03 and the box goes to row 1, column 0 of the grid.
    for (int n = 0; n < 4; ++n) {
        const QByteArray sufixo = QByteArray("_0") + QByteArray::number(n + 1);
        auto* caixa = new QWidget(TbsFotos);
        auto* v = new QVBoxLayout(caixa);
        v->setContentsMargins(0, 0, 0, 0);
        ImageFoto[n] = MakeLabel(caixa, ("ImageFoto" + sufixo).constData(), QString());
        ImageFoto[n]->setFixedSize(kLarguraFoto, kAlturaFoto);
        ImageFoto[n]->setFrameShape(QFrame::Box);
        ImageFoto[n]->setCursor(Qt::PointingHandCursor);
        ImageFoto[n]->setToolTip(QStringLiteral("Clique para escolher a foto (arquivo JPG)"));
        // n is captured by value, since the loop variable no longer exists when the click arrives.
        pAoClicar(ImageFoto[n], [this, n] { ImageFotoClick(n); });
        v->addWidget(ImageFoto[n]);
        auto* linha = new QHBoxLayout;
        linha->addWidget(MakeLabel(caixa, ("LbLegenda" + sufixo).constData(), QStringLiteral("Legenda")));
        DBEdLegenda[n] = MakeNamed<DBEdit>(caixa, ("DBEdFoto_Legenda" + sufixo).constData());
        DBEdLegenda[n]->setDataSource(DsAd);
        DBEdLegenda[n]->setDataField(QStringLiteral("Foto_Legenda0%1").arg(n + 1));
        linha->addWidget(DBEdLegenda[n], 1);
        LbExFoto[n] = fLinkMapa(caixa, ("LbExFoto" + sufixo).constData(), QStringLiteral("Excluir"));
        LbExFoto[n]->setEnabled(false);
        connect(LbExFoto[n], &QLabel::linkActivated, this, [this, n] { Guard([this, n] { pExcluirFoto(n); }); });
        linha->addWidget(LbExFoto[n]);
        v->addLayout(linha);
        g->addWidget(caixa, n / 2, n % 2);
    }
    // Column 2 and row 2 hold nothing; giving them the stretch keeps the four fixed-size photos
    // together at the top left.
    g->setColumnStretch(2, 1);
    g->setRowStretch(2, 1);
    Pgc->addTab(TbsFotos, sTitulo);
    return TbsFotos;
}

QWidget* TFrmEstruturaMapa::fPaginaMedidas()
{
    TbsMedidas = MakeNamed<QWidget>(Pgc, "TbsMedidas");
    auto* v = new QVBoxLayout(TbsMedidas);
    DBGridMedControle = MakeNamed<DBGrid>(TbsMedidas, "DBGridMedControle");
    DBGridMedControle->setDataSource(DsCli_MRMedControle);
    // The grid is for choosing: a measure is changed in its own dialog, and multiple selection
    // serves the delete button.
    DBGridMedControle->SetReadOnly(true);
    DBGridMedControle->SetMultiSelect(true);
    pCtrlASelecionaTodos(DBGridMedControle);
    v->addWidget(DBGridMedControle, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    BtnEdCli_MRMedControle = MakeButton(TbsMedidas, "BtnEdCli_MRMedControle", QStringLiteral("&Editar"));
    BtnInCli_MRMedControle = MakeButton(TbsMedidas, "BtnInCli_MRMedControle", QStringLiteral("&Incluir"));
    BtnExCli_MRMedControle = MakeButton(TbsMedidas, "BtnExCli_MRMedControle", QStringLiteral("&Excluir"));
    for (QPushButton* b : {BtnEdCli_MRMedControle, BtnInCli_MRMedControle, BtnExCli_MRMedControle})
        h->addWidget(b);
    v->addLayout(h);
    connect(BtnInCli_MRMedControle, &QPushButton::clicked, this, [this] { Guard([this] { BtnInMedidaClick(); }); });
    connect(BtnEdCli_MRMedControle, &QPushButton::clicked, this, [this] { Guard([this] { BtnEdMedidaClick(); }); });
    connect(BtnExCli_MRMedControle, &QPushButton::clicked, this, [this] { Guard([this] { BtnExMedidaClick(); }); });
    // Going through click() keeps the button's rules, because a disabled button ignores it.
    connect(DBGridMedControle, &QAbstractItemView::doubleClicked, this, [this] {
        if (CdsCli_MRMedControle->Active() && !CdsCli_MRMedControle->IsEmpty())
            BtnEdCli_MRMedControle->click();
    });
    Pgc->addTab(TbsMedidas, QStringLiteral("Medidas de Controle - Segurança"));
    return TbsMedidas;
}

QWidget* TFrmEstruturaMapa::fBotoesRodape()
{
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch(1);
    h->addWidget(BtnOk);
    h->addWidget(BtnCancelar);
    return w;
}

// Returns at once when there is no row or it is not being edited. Otherwise it comes back only
// after pSalva has finished; a No leaves through Abort, so callers can go on without testing a
// result.
void TFrmEstruturaMapa::pSalvaAntes()
{
    ClientDataSet* l = Linha();
    if (!l || !l->IsEditing())
        return;
    if (!Confirma(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")))
        Abort();
    pSalva();
}

void TFrmEstruturaMapa::pExigeEditavel() const
{
    if (!m_editavel)
        MsgBoxAbort(fMsgSomenteConsulta());
}

void TFrmEstruturaMapa::pEditavel(bool bEditavel)
{
    // The photo page must already exist, as the caption edits and the delete links are used
    // directly. The links are refreshed here because they depend on m_editavel too.
    m_editavel = bEditavel;
    for (DBEdit* e : DBEdLegenda) {
        e->setReadOnly(!bEditavel);
        SetReadOnlyLook(e, !bEditavel);
    }
    pHabFotos();
}

DestinoMedida TFrmEstruturaMapa::fDestinoDaLinha(int iNivel) const
{
    const ClientDataSet* l = Linha();
    DestinoMedida d;
    d.ID_MapRisco = int(fMapa());
    d.ID_Lotacao = fInteiroCampo(l, "ID_Lotacao");
    // A key deeper than iNivel is sent as 0 even when the row holds a value, so a measure is tied
    // to the level it was chosen for and not to a cargo or agent beneath it.
    d.ID_Cargo = iNivel >= kNivelCargo ? fInteiroCampo(l, "ID_Cargo") : 0;
    d.ID_Agente = iNivel >= kNivelRisco ? fInteiroCampo(l, "ID_Agente") : 0;
    d.ID_Levantamento = fInteiroCampo(l, "ID_Levantamento");
    d.MR_Nivel = iNivel;
    d.ID_Usu_Cad = fIDUsuarioLogado();
    return d;
}

LinhaEditor TFrmEstruturaMapa::fLinhaEditor() const
{
    LinhaEditor e;
    e.iModo = m_editor->Modo();
    e.iEditavel = m_editor->Editavel();
    e.iLevantamento = m_editor->Levantamento();
    e.Status = fInteiroCampo(Linha(), "Status");
    e.ID_AdendoSeq = fInteiroCampo(Linha(), "ID_AdendoSeq");
    return e;
}

void TFrmEstruturaMapa::pMudaLevantamento(int iItem)
{
    ClientDataSet* l = Linha();
    // The change is worked out from the row's values before any field is written. Opc_Adendo is
    // touched only when the rule asks for it, and the row stays in edit state, so the next
    // sub-action will ask to save.
    const MudancaLevantamento m =
        fMudaLevantamento(iItem, fInteiroCampo(l, "ID_Adendo"), m_editor->Levantamento(), fInteiroCampo(l, "Status"));
    l->Edit();
    l->FieldByName(QStringLiteral("ID_AdendoSeq"))->SetAsInteger(m.ID_AdendoSeq);
    if (m.bMudaOpc)
        l->FieldByName(QStringLiteral("Opc_Adendo"))->SetAsInteger(m.Opc_Adendo);
    // Editing follows the survey the row now belongs to: with the editor on survey 3, a row set to
    // 3 can be changed and a row set to another number cannot.
    pEditavel(m.ID_AdendoSeq == m_editor->Levantamento());
}

DBRadioGroup* TFrmEstruturaMapa::fRadioStatus(QWidget* Pai)
{
    auto* r = MakeNamed<DBRadioGroup>(Pai, "DBRgpStatus");
    r->setTitle(QStringLiteral("Status"));
    // The stored values do not follow the order of the captions: 2 is the second button and 1 the
    // third. A row with Status 1 therefore shows "Reativado", and reordering one list without the
    // other would show the wrong state.
    r->SetItems({QStringLiteral("Ativo"), QStringLiteral("Desativado"), QStringLiteral("Reativado"),
                 QStringLiteral("Em Andamento")},
                {QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")});
    r->SetColumns(4);
    r->setDataSource(DsLinha);
    r->setDataField(QStringLiteral("Status"));
    r->setEnabled(false);
    return r;
}

void TFrmEstruturaMapa::pAbreAd(const QList<QPair<QString, QVariant>>& Chaves)
{
    // The same pairs are the query's parameters and the defaults of new rows, so each name has to
    // suit both uses.
    m_chaves = Chaves;
    pAbreComParametros(CdsAd, Chaves);
}

void TFrmEstruturaMapa::pAbreMedidas(const QList<QPair<QString, QVariant>>& Chaves)
{
    // m_chaves is not changed here: new measures take their default keys from the last pAbreAd,
    // whatever parameters open this list.
    pAbreComParametros(CdsCli_MRMedControle, Chaves);
    DBGridMedControle->SetColumns({QStringLiteral("Dsc_MedControle"), QStringLiteral("ID_MedControle")},
                                  {QStringLiteral("Descrição"), QStringLiteral("ID")});
    pHabMedidas();
}

void TFrmEstruturaMapa::pHabMedidas()
{
    // The include button is left alone, since an empty list must still accept its first measure;
    // its click handler checks the right to change the map.
    const bool linhas = CdsCli_MRMedControle->Active() && !CdsCli_MRMedControle->IsEmpty();
    BtnEdCli_MRMedControle->setEnabled(linhas);
    BtnExCli_MRMedControle->setEnabled(linhas);
}

// An empty dataset also gives 0, the value of a stored photo, so callers that need a real row test
// IsEmpty themselves.
int TFrmEstruturaMapa::fFlagFoto(int n) const
{
    const Field* f = CdsAd->Active() ? CdsAd->FindField(QStringLiteral("Foto_0%1").arg(n + 1)) : nullptr;
    // An empty flag counts as a stored photo, as 0 does.
    return !f || f->IsNull() || CdsAd->IsEmpty() ? 0 : f->AsInteger();
}

void TFrmEstruturaMapa::pFlagFoto(int n, int iValor)
{
    // This posts to the local dataset and sends nothing. Callers follow it with pAplicaAd, which
    // lets pMostraFotos change several flags and apply them once.
    CdsAd->Edit();
    CdsAd->FieldByName(QStringLiteral("Foto_0%1").arg(n + 1))->SetAsInteger(iValor);
    CdsAd->Post();
}

void TFrmEstruturaMapa::pAplicaAd()
{
    // An open edit is posted first so that ChangeCount includes it. A caption still being typed
    // therefore goes to the server along with a photo flag.
    if (CdsAd->IsEditing())
        CdsAd->Post();
    if (CdsAd->ChangeCount() > 0)
        pAplicaJuntos({CdsAd});
}

void TFrmEstruturaMapa::pHabFotos()
{
    for (int n = 0; n < 4; ++n)
        LbExFoto[n]->setEnabled(m_editavel && !ImageFoto[n]->pixmap().isNull());
}

void TFrmEstruturaMapa::pMostraFotos()
{
    if (!m_fotosVistas) {
        // Set before the downloads, so a failure does not start them again at each return to the
        // page. Later visits just refresh the links.
        m_fotosVistas = true;
        CursorEspera espera;
        bool mudou = false;
        for (int n = 0; n < 4; ++n) {
            const Field* f = CdsAd->FindField(QStringLiteral("Foto_0%1").arg(n + 1));
            // A row without extra data yet has no photo.
            if (CdsAd->IsEmpty() || !f || fFlagFoto(n) != 0 || !ImageFoto[n]->pixmap().isNull())
                continue;
            // Only a file the store says it does not have clears the flag.
            if (fDownLoadJpgServer(fPastaFotos(), fArquivoFoto(n), ImageFoto[n]) == DownloadJpg::Ausente) {
                pFlagFoto(n, 1);
                mudou = true;
            }
        }
        if (mudou)
            pAplicaAd();
    }
    pHabFotos();
}

void TFrmEstruturaMapa::ImageFotoClick(int n)
{
    // Checked before the file dialog opens, so the user does not choose a file in vain.
    // pCarregaFoto repeats both checks because it can be called directly; after a save here, its
    // question does not come up again.
    pExigeEditavel();
    pSalvaAntes();
    const QString arquivo = fEscolheArquivo(this, QStringLiteral("Capturar Logo"), QStringLiteral("All (*.Jpg *.JPG *.jpg)"));
    if (!arquivo.isEmpty())
        pCarregaFoto(n, arquivo);
}

void TFrmEstruturaMapa::pCarregaFoto(int n, const QString& sArquivo)
{
    pExigeEditavel();
    pSalvaAntes();
    // Created after the checks, so a refusal there does not switch pages. From here on it runs on
    // every exit, including an invalid file or a failed upload.
    const auto fim = qScopeGuard([this] {
        pHabFotos();
        Pgc->setCurrentWidget(TbsFotos);
    });
    QPixmap imagem;
    if (!imagem.load(sArquivo))
        MsgBoxAbort(QStringLiteral("Arquivo com formato inválido!"));
    // pAjustaImagem works from label to label, so this temporary one carries the chosen picture.
    // The target label has to be filled before the upload, which takes its picture from there.
    QLabel origem;
    origem.setPixmap(imagem);
    pAjustaImagem(&origem, ImageFoto[n], kLarguraFoto, kAlturaFoto);
    // A failed upload shows its own error and leaves the flag as it is.
    if (!fExcUpLoadJpgServer(fPastaFotos(), fArquivoFoto(n), ImageFoto[n]))
        return;
    // The field is read directly because fFlagFoto turns null into 0 and would hide a flag that
    // still needs writing. Replacing a photo whose flag is already 0 writes nothing; a flag of 1
    // goes back to 0.
    const Field* f = CdsAd->FindField(QStringLiteral("Foto_0%1").arg(n + 1));
    if (CdsAd->IsEmpty() || !f || f->IsNull() || f->AsInteger() != 0) {
        pFlagFoto(n, 0);
        pAplicaAd();
    }
}

void TFrmEstruturaMapa::pExcluirFoto(int n)
{
    pExigeEditavel();
    pSalvaAntes();
    const auto fim = qScopeGuard([this] { pHabFotos(); });
    // Without a row, a stored flag and a visible picture there is nothing to delete, so the user
    // is not asked.
    if (CdsAd->IsEmpty() || fFlagFoto(n) != 0 || ImageFoto[n]->pixmap().isNull())
        return;
    if (!Confirma(QStringLiteral("Deseja realmente excluir ( Deletar ) a foto?")))
        Abort();
    fExcDelFileServer(fPastaFotos(), fArquivoFoto(n));
    pFlagFoto(n, 1);
    pAplicaAd();
    // Cleared last: if applying the flag raises, the picture stays on screen and the guard leaves
    // its delete link matching it.
    ImageFoto[n]->clear();
}

void TFrmEstruturaMapa::BtnInMedidaClick()
{
    // The row is saved first because the new measures are built from its keys.
    pSalvaAntes();
    if (!m_editor->fCA_MapRisco(0))
        MsgBoxAbort(fMsgSomenteConsulta());
    ClientDataSet* busca = DM1->CdsMed_Controle;
    // The catalogue dataset belongs to DM1 and is shared, so it is closed on every exit, including
    // a cancelled search.
    const auto fecha = qScopeGuard([this, busca] {
        busca->Close();
        pHabMedidas();
    });
    // The catalogue may be kept only from the main menu when the settings say so.
    const Field* ca = DM1->CdsCfgConn->Active() ? DM1->CdsCfgConn->FindField(QStringLiteral("CA_CadGeral")) : nullptr;
    // Maintenance is withheld only by an explicit "0"; closed settings, a missing field or another
    // value give 1.
    const qint16 manutencao = ca && ca->AsString() == QLatin1String("0") ? 0 : 1;
    if (fPesquisar(13, busca, FiltroPesquisa{QStringLiteral("MedidasSeguranca")}, QStringLiteral("Descrição"),
                   QStringLiteral("Medidas de Controle Propostas"), manutencao, 1, 0)
        != mrOk)
        Abort();
    CursorEspera espera;
    // The chosen measures are added to the local list first and then applied together by the next
    // call.
    fIncluiMedidas(CdsCli_MRMedControle, DM1->CdsTmp, fDestinoMedida(), false);
    pAplicaJuntos({CdsCli_MRMedControle});
}

void TFrmEstruturaMapa::BtnEdMedidaClick()
{
    pSalvaAntes();
    if (!CdsCli_MRMedControle->Active() || CdsCli_MRMedControle->IsEmpty())
        return;
    const auto fim = qScopeGuard([this] { pHabMedidas(); });
    // The right to change the map is not tested here: fMedidaEditavel decides whether the dialog
    // can edit, and it opens either way so that the measure can be consulted.
    pEditaMedida(false, fMedidaEditavel());
}

void TFrmEstruturaMapa::pEditaMedida(bool bSaude, bool bAutoEdit)
{
    // The dialog gets its context through label tags and works on the same dataset as the grid,
    // not on a copy, so what it changes is seen in the list.
    TFrmCadMed_ControleCfg dlg(this);
    SetTag(dlg.LbID_Mestre, 1);
    SetTag(dlg.LbPrioridade, fInteiroCampo(m_ctx.CdsMapa, "tpDocumentacao"));
    SetTag(dlg.LbMedControle, bSaude ? 1 : 0);
    dlg.DsMedida->SetDataSet(CdsCli_MRMedControle);
    dlg.DsMedida->SetAutoEdit(bAutoEdit);
    dlg.EdID_Mestre->setText(fIDMestre());
    dlg.LbDscMestre->setText(fTextoMestre());
    dlg.EdDscMestre->setText(fDscMestre());
    ShowModal(&dlg);
}

void TFrmEstruturaMapa::BtnExMedidaClick()
{
    pSalvaAntes();
    if (!m_editor->fCA_MapRisco(0))
        MsgBoxAbort(fMsgSomenteConsulta());
    const auto fim = qScopeGuard([this] { pHabMedidas(); });
    if (!CdsCli_MRMedControle->Active() || CdsCli_MRMedControle->IsEmpty())
        return;
    pExcluiSelecionados(CdsCli_MRMedControle, DBGridMedControle, true);
}

void TFrmEstruturaMapa::BtnOkClick()
{
    // If pSalva raises, done is not reached and the dialog stays open with the user's data.
    pSalva();
    done(mrOk);
}

bool TFrmEstruturaMapa::FormCloseQuery()
{
    // After a confirm the row has been saved, so there is nothing to ask. Otherwise the row is
    // looked at first and the extra data only if the row has no changes, which limits the user to
    // one question.
    if (result() == mrOk)
        return true;
    ClientDataSet* l = Linha();
    if (l && l->Active() && (l->IsEditing() || l->ChangeCount() > 0))
        return fVerificaAlteracoes(l, false);
    if (CdsAd->Active() && (CdsAd->IsEditing() || CdsAd->ChangeCount() > 0))
        return fVerificaAlteracoes(CdsAd, false);
    return true;
}

void TFrmEstruturaMapa::FormClose()
{
    // The row's dataset belongs to the editor's list, so its pending changes are dropped but it
    // stays open. The dialog's own datasets are closed, the measures after cancelling what was not
    // applied.
    pDescartaLinha(Linha());
    pDescartaLinha(CdsAd);
    CdsAd->Close();
    if (CdsCli_MRMedControle->Active())
        CdsCli_MRMedControle->CancelUpdates();
    CdsCli_MRMedControle->Close();
}

} // namespace vemo

#include "moc_UEstruturaMapa.cpp"
