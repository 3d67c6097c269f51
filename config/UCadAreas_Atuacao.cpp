#include "UCadAreas_Atuacao.h"

#include "core/UArquivos.h"
#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UEditor.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vemo {

namespace {

const QString kFontePadrao = QStringLiteral("Times New Roman");

struct PaginaTopicos {
    const char* titulo;
    int tpDocumento;
};
const PaginaTopicos kPaginas[5] = {
    {"PPRA", 1}, {"Revisão do PPRA", 2}, {"LTCAT", 3}, {"PCMSO", 5}, {"Revisão do PCMSO", 6},
};

bool fEhFontePadrao(const QString& sFonte)
{
    return sFonte.toUpper() == kFontePadrao.toUpper();
}

// Both dialogs end in the kit's confirm panel without the user/date boxes; OK confirms, Cancelar leaves.
template <class Dialogo>
void pMontaRodape(Dialogo* dlg, QWidget* dados, int largura)
{
    const PainelCadastro painel = fPainelCadastro(dlg);
    painel.LbUsu_Cad->hide();
    painel.EdUsu_Cad->hide();
    painel.LbDta_Cad->hide();
    painel.EdDta_Cad->hide();
    dlg->BtnOk = painel.BtnOk;
    dlg->BtnCancelar = painel.BtnCancelar;
    ConnectGuarded(dlg->BtnOk, &QPushButton::clicked, dlg, [dlg] { dlg->BtnOkClick(); });
    ConnectGuarded(dlg->BtnCancelar, &QPushButton::clicked, dlg, [dlg] { dlg->done(mrCancel); });
    auto* layout = new QVBoxLayout(dlg);
    layout->addWidget(dados, 1);
    layout->addWidget(painel.Panel);
    dlg->resize(largura, 560);
}

void pAbreComParametros(ClientDataSet* ds, const QVariant& a, const QVariant& b)
{
    ds->Close();
    if (ds->params().isEmpty())
        ds->FetchParams();
    ds->params()[0].value = a;
    ds->params()[1].value = b;
    ds->Open();
}

void pEdita(ClientDataSet* ds)
{
    if (!ds->IsEditing())
        ds->Edit();
}

// The buttons are enabled again at the end of an action, also after an error.
struct AoFim {
    std::function<void()> fn;
    ~AoFim() { fn(); }
};

} // namespace

const QList<int>& fTiposDocumentoTopicos()
{
    static const QList<int> tipos = {1, 2, 3, 5, 6};
    return tipos;
}

// --- TFrmCadAreas_Atuacao --------------------------------------------------------------------

TFrmCadAreas_Atuacao::TFrmCadAreas_Atuacao(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadAreas_Atuacao"));
    SetCaption(QStringLiteral("Vemo® q5 - Área de Atuação"));
    DsAreas_Atuacao = new DataSource(this);
    DsAreas_Atuacao->setObjectName(QStringLiteral("DsAreas_Atuacao"));
    CdsCfg_TopicoDoc = new ClientDataSet(this);
    CdsCfg_TopicoDoc->setObjectName(QStringLiteral("CdsCfg_TopicoDoc"));
    CdsCfg_TopicoDoc->SetProviderName(QStringLiteral("DspCfg_TopicoDoc"));
    CdsCfg_TopicoDoc->SetRemoteServer(DM1->DMVemo_CFG);
    DsCfg_TopicoDoc = new DataSource(CdsCfg_TopicoDoc, this);
    CdsCfg_DocFonte = new ClientDataSet(this);
    CdsCfg_DocFonte->setObjectName(QStringLiteral("CdsCfg_DocFonte"));
    CdsCfg_DocFonte->SetProviderName(QStringLiteral("DspCfg_DocFonte"));
    CdsCfg_DocFonte->SetRemoteServer(DM1->DMVemo_CFG);

    auto* dados = MakeNamed<QWidget>(this, "PanelDados");
    auto* grade = new QGridLayout(dados);
    grade->addWidget(MakeLabel(dados, "LbDescricao", QStringLiteral("Descrição")), 0, 0);
    DBEdDescricao = MakeNamed<DBEdit>(dados, "DBEdDescricao");
    DBEdDescricao->setDataSource(DsAreas_Atuacao);
    DBEdDescricao->setDataField(QStringLiteral("Descricao"));
    grade->addWidget(DBEdDescricao, 1, 0);
    DBCkbStatus = MakeNamed<DBCheckBox>(dados, "DBCkbStatus");
    DBCkbStatus->setText(QStringLiteral("Desativado"));
    DBCkbStatus->SetReversed(true);
    DBCkbStatus->setDataSource(DsAreas_Atuacao);
    DBCkbStatus->setDataField(QStringLiteral("Status"));
    grade->addWidget(DBCkbStatus, 1, 1);
    grade->addWidget(MakeLabel(dados, "LbObservacao", QStringLiteral("Observação")), 2, 0);
    DBMemoObservacao = MakeNamed<DBMemo>(dados, "DBMemoObservacao");
    DBMemoObservacao->setDataSource(DsAreas_Atuacao);
    DBMemoObservacao->setDataField(QStringLiteral("Observacao"));
    DBMemoObservacao->setMaximumHeight(70);
    grade->addWidget(DBMemoObservacao, 3, 0, 1, 2);
    LbCfg_TopicoDoc = MakeLabel(dados, "LbCfg_TopicoDoc", QStringLiteral("Tópicos e Considerações"));
    grade->addWidget(LbCfg_TopicoDoc, 4, 0, 1, 2);

    PgcTopicos = MakeNamed<QTabWidget>(dados, "PgcTopicos");
    for (int p = 0; p < 5; ++p) {
        auto* pagina = new QWidget(PgcTopicos);
        auto* v = new QVBoxLayout(pagina);
        DBGridTopicos[p] = MakeNamed<DBGrid>(pagina, QByteArray("DBGridTopicos").append(char('0' + p)).constData());
        DBGridTopicos[p]->setDataSource(DsCfg_TopicoDoc);
        DBGridTopicos[p]->SetMultiSelect(true);
        DBGridTopicos[p]->SetReadOnly(true);
        pCtrlASelecionaTodos(DBGridTopicos[p]);
        v->addWidget(DBGridTopicos[p], 1);
        auto* botoes = new QHBoxLayout;
        botoes->addStretch(1);
        BtnIncluir[p] = MakeButton(pagina, nullptr, QStringLiteral("&Incluir"));
        BtnEditar[p] = MakeButton(pagina, nullptr, QStringLiteral("&Editar"));
        BtnExcluir[p] = MakeButton(pagina, nullptr, QStringLiteral("&Excluir"));
        for (int a = 0; a < 3; ++a) {
            QPushButton* b = a == 0 ? BtnIncluir[p] : a == 1 ? BtnEditar[p] : BtnExcluir[p];
            botoes->addWidget(b);
            ConnectGuarded(b, &QPushButton::clicked, this, [this, p, a] { BtnTopicoClick(p, a); });
        }
        ConnectGuarded(DBGridTopicos[p], &QAbstractItemView::doubleClicked, this, [this, p] {
            if (BtnEditar[p]->isEnabled())
                BtnTopicoClick(p, 1);
        });
        v->addLayout(botoes);
        PgcTopicos->addTab(pagina, QString::fromUtf8(kPaginas[p].titulo));
    }
    auto* fonte = new QWidget(PgcTopicos);
    auto* gf = new QGridLayout(fonte);
    CkbFontePadrao = MakeNamed<QCheckBox>(fonte, "CkbFontePadrao");
    CkbFontePadrao->setText(QStringLiteral("Fonte Padrão"));
    CkbFontePadrao->setChecked(true);
    CmbFonte = MakeNamed<QFontComboBox>(fonte, "CmbFonte");
    LbFonte = MakeLabel(fonte, "LbFonte", QStringLiteral("Fonte utilizada na impressão dos documentos"));
    gf->addWidget(CkbFontePadrao, 0, 0);
    gf->addWidget(CmbFonte, 0, 1);
    gf->addWidget(LbFonte, 1, 0, 1, 2);
    gf->setRowStretch(2, 1);
    gf->setColumnStretch(1, 1);
    PgcTopicos->addTab(fonte, QStringLiteral("Fonte"));
    grade->addWidget(PgcTopicos, 5, 0, 1, 2);
    grade->setRowStretch(5, 1);
    grade->setColumnStretch(0, 1);
    ConnectGuarded(PgcTopicos, &QTabWidget::currentChanged, this, [this](int p) { pAbreTopicos(p); });
    ConnectGuarded(CkbFontePadrao, &QCheckBox::clicked, this, [this] { CkbFontePadraoClick(); });
    ConnectGuarded(CmbFonte, &QFontComboBox::textActivated, this, [this](const QString& f) { CmbFonteChange(f); });

    pMontaRodape(this, dados, 720);
}

void TFrmCadAreas_Atuacao::SetAreas(ClientDataSet* Cds)
{
    DsAreas_Atuacao->SetDataSet(Cds);
}

ClientDataSet* TFrmCadAreas_Atuacao::Areas() const
{
    return DsAreas_Atuacao->DataSet();
}

int TFrmCadAreas_Atuacao::fIDArea() const
{
    const Field* id = Areas()->FieldByName(QStringLiteral("ID_AreaAtuacao"));
    return id->IsNull() || id->AsInteger() <= 0 ? -1 : id->AsInteger();
}

void TFrmCadAreas_Atuacao::FormShow()
{
    CursorEspera espera;
    ClientDataSet* area = Areas();
    Field* descricao = area->FieldByName(QStringLiteral("Descricao"));
    descricao->SetRequired(true);
    descricao->SetDisplayLabel(QStringLiteral("Descrição"));
    if (area->IsEditing()) {
        SetTag(this, 0);
        area->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        SetCaption(windowTitle() + fSufixoNovoRegistro());
    } else {
        SetTag(this, 1);
        BtnOk->setFocus();
    }
    pAbreComParametros(CdsCfg_DocFonte, fIDArea(), 1);
    if (CdsCfg_DocFonte->IsEmpty()) {
        CdsCfg_DocFonte->Append();
        CdsCfg_DocFonte->FieldByName(QStringLiteral("ID_Registro"))->SetValue(fIDArea());
        CdsCfg_DocFonte->FieldByName(QStringLiteral("tpDocumento"))->SetAsInteger(1);
        for (const char* estilo : {"Fonte_Negrito", "Fonte_Italico", "Fonte_Sublinhado"})
            CdsCfg_DocFonte->FieldByName(QString::fromLatin1(estilo))->SetAsInteger(1);
        CdsCfg_DocFonte->FieldByName(QStringLiteral("Fonte"))->SetAsString(kFontePadrao);
    }
    pAbreTopicos(PgcTopicos->currentIndex());
}

void TFrmCadAreas_Atuacao::pAbreTopicos(int iPagina)
{
    CursorEspera espera;
    if (iPagina >= 5) {
        if (!m_fonteMostrada)
            pMostraFonte();
        m_fonteMostrada = true;
        return;
    }
    pAbreComParametros(CdsCfg_TopicoDoc, fIDArea(), kPaginas[iPagina].tpDocumento);
    DBGridTopicos[iPagina]->SetColumns({QStringLiteral("Titulo")}, {QStringLiteral("Título")});
    pHabBotoes();
}

void TFrmCadAreas_Atuacao::pHabBotoes()
{
    const bool incluir = Tag(LbCfg_TopicoDoc) == 1;
    const bool editar = incluir && CdsCfg_TopicoDoc->Active() && !CdsCfg_TopicoDoc->IsEmpty();
    for (int p = 0; p < 5; ++p) {
        BtnIncluir[p]->setEnabled(incluir);
        BtnEditar[p]->setEnabled(editar);
        BtnExcluir[p]->setEnabled(editar);
    }
}

void TFrmCadAreas_Atuacao::pMostraFonte()
{
    const Field* f = CdsCfg_DocFonte->FieldByName(QStringLiteral("Fonte"));
    const QString nome = f->AsString().trimmed().isEmpty() ? kFontePadrao : f->AsString();
    QFont previa(nome);
    previa.setBold(CdsCfg_DocFonte->FieldByName(QStringLiteral("Fonte_Negrito"))->AsInteger() == 0);
    previa.setItalic(CdsCfg_DocFonte->FieldByName(QStringLiteral("Fonte_Italico"))->AsInteger() == 0);
    previa.setUnderline(CdsCfg_DocFonte->FieldByName(QStringLiteral("Fonte_Sublinhado"))->AsInteger() == 0);
    LbFonte->setFont(previa);
    CmbFonte->setCurrentFont(QFont(nome));
    const bool padrao = fEhFontePadrao(nome);
    CkbFontePadrao->setChecked(padrao);
    CmbFonte->setEnabled(!padrao);
}

void TFrmCadAreas_Atuacao::CkbFontePadraoClick()
{
    pEdita(CdsCfg_DocFonte);
    if (CkbFontePadrao->isChecked())
        CdsCfg_DocFonte->FieldByName(QStringLiteral("Fonte"))->SetAsString(kFontePadrao);
    pMostraFonte();
    CmbFonte->setEnabled(!CkbFontePadrao->isChecked());
}

void TFrmCadAreas_Atuacao::CmbFonteChange(const QString& sFonte)
{
    pEdita(CdsCfg_DocFonte);
    CdsCfg_DocFonte->FieldByName(QStringLiteral("Fonte"))->SetAsString(sFonte);
    pMostraFonte();
    const bool padrao = fEhFontePadrao(sFonte);
    CkbFontePadrao->setEnabled(!padrao);
}

void TFrmCadAreas_Atuacao::pGravaArea()
{
    ClientDataSet* area = Areas();
    pValidaCamposObrigatorios(area);
    if (area->IsEditing())
        area->Post();
    QList<ClientDataSet*> conjuntos;
    if (area->ChangeCount() > 0)
        conjuntos << area;
    if (Tag(this) == 1) {
        if (CdsCfg_DocFonte->IsEditing())
            CdsCfg_DocFonte->Post();
        if (CdsCfg_DocFonte->ChangeCount() > 0)
            conjuntos << CdsCfg_DocFonte;
    }
    if (!conjuntos.isEmpty())
        pAplicaJuntos(conjuntos);
}

void TFrmCadAreas_Atuacao::pIncluiArea()
{
    ClientDataSet* area = Areas();
    pValidaCamposObrigatorios(area);
    // The new area and its font row are saved together (again with the same
    // key after a first save the server refused).
    fPrimeiraGravacao(
        area, QStringLiteral("ID_AreaAtuacao"),
        [this](const QVariant& vID) {
            const int iID = vID.toInt();
            Field* registro = CdsCfg_DocFonte->FieldByName(QStringLiteral("ID_Registro"));
            if (!registro->IsNull() && registro->AsInteger() == iID && !CdsCfg_DocFonte->IsEditing())
                return;
            pEdita(CdsCfg_DocFonte);
            registro->SetAsInteger(iID);
            CdsCfg_DocFonte->Post();
        },
        [this, area] { pAplicaJuntos({area, CdsCfg_DocFonte}); });
    SetTag(this, 1);
}

void TFrmCadAreas_Atuacao::pConfirmaGravacao(int iPagina)
{
    ClientDataSet* area = Areas();
    // A new area whose first save the server refused is still to be saved.
    if (!area->IsEditing() && (Tag(this) == 1 || area->ChangeCount() == 0))
        return;
    if (!Confirma(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")))
        Abort();
    if (Tag(this) == 1) {
        pGravaArea();
    } else {
        pIncluiArea();
        pAbreTopicos(iPagina);
    }
}

void TFrmCadAreas_Atuacao::BtnTopicoClick(int iPagina, int iAcao)
{
    Field* tipo = nullptr;
    AoFim fim{[this, &tipo] {
        pHabBotoes();
        CdsCfg_TopicoDoc->SetTag(0);
    }};
    pConfirmaGravacao(iPagina);
    CdsCfg_TopicoDoc->SetTag(0);
    tipo = CdsCfg_TopicoDoc->FieldByName(QStringLiteral("tpDocumento"));
    tipo->SetTag(kPaginas[iPagina].tpDocumento);
    if (iAcao == 2) {
        pExcluiSelecionados(CdsCfg_TopicoDoc, DBGridTopicos[iPagina], true);
        return;
    }
    int ordem = 0;
    if (iAcao == 0) {
        ordem = CdsCfg_TopicoDoc->RecordCount() + 1;
        CdsCfg_TopicoDoc->SetTag(ordem);
        CdsCfg_TopicoDoc->Append();
        CdsCfg_TopicoDoc->FieldByName(QStringLiteral("ID_AreaAtuacao"))->SetAsInteger(fIDArea());
    }
    TFrmCfg_TopicoDoc dialogo(CdsCfg_TopicoDoc, ordem, this);
    dialogo.SetCaption(dialogo.windowTitle() + QStringLiteral(" - ") + QString::fromUtf8(kPaginas[iPagina].titulo));
    ShowModal(&dialogo);
}

void TFrmCadAreas_Atuacao::BtnOkClick()
{
    if (Tag(this) == 1)
        pGravaArea();
    else
        pIncluiArea();
    done(mrOk);
}

bool TFrmCadAreas_Atuacao::FormCloseQuery()
{
    for (ClientDataSet* c : {Areas(), CdsCfg_DocFonte}) {
        if (c && c->Active() && (c->IsEditing() || c->ChangeCount() > 0))
            return fVerificaAlteracoes(c, false);
    }
    return true;
}

void TFrmCadAreas_Atuacao::FormClose()
{
    ClientDataSet* area = Areas();
    if (area->IsEditing())
        area->Cancel();
    area->CancelUpdates();
    for (ClientDataSet* c : {CdsCfg_TopicoDoc, CdsCfg_DocFonte}) {
        if (c->IsEditing())
            c->Cancel();
        c->CancelUpdates();
        c->Close();
    }
}

// --- TFrmCfg_TopicoDoc -----------------------------------------------------------------------

TFrmCfg_TopicoDoc::TFrmCfg_TopicoDoc(ClientDataSet* Cds, int iOrdem, QWidget* parent)
    : FormBase(parent), m_ordem(iOrdem)
{
    setObjectName(QStringLiteral("FrmCfg_TopicoDoc"));
    SetCaption(QStringLiteral("Vemo® q5 - Tópicos e Considerações"));
    DsCfg_TopicoDoc = new DataSource(Cds, this);
    auto* dados = MakeNamed<QWidget>(this, "PanelDados");
    auto* g = new QGridLayout(dados);
    auto ligado = [&](auto* w, const char* campo) {
        w->setDataSource(DsCfg_TopicoDoc);
        w->setDataField(QString::fromLatin1(campo));
        return w;
    };
    g->addWidget(MakeLabel(dados, "LbTitulo", QStringLiteral("Título")), 0, 0, 1, 2);
    DBEdTitulo = ligado(MakeNamed<DBEdit>(dados, "DBEdTitulo"), "Titulo");
    g->addWidget(DBEdTitulo, 1, 0, 1, 4);
    g->addWidget(MakeLabel(dados, "LbPosicao", QStringLiteral("Posição na Impressão")), 2, 0);
    CmbPosicao = ligado(MakeNamed<DBIndexComboBox>(dados, "CmbPosicao"), "Posicao");
    CmbPosicao->addItems({QStringLiteral("Antes da Avaliação"), QStringLiteral("Depois da Avaliação")});
    g->addWidget(CmbPosicao, 3, 0);
    g->addWidget(MakeLabel(dados, "LbOrdem", QStringLiteral("Ordem")), 2, 1);
    DBEdOrdem = ligado(MakeNamed<DBEdit>(dados, "DBEdOrdem"), "Ordem");
    DBEdOrdem->setMaximumWidth(60);
    g->addWidget(DBEdOrdem, 3, 1);
    DBCkbNovaPagina = ligado(MakeNamed<DBCheckBox>(dados, "DBCkbNovaPagina"), "NovaPagina");
    DBCkbNovaPagina->setText(QStringLiteral("Quebra de Página após Impressão"));
    g->addWidget(DBCkbNovaPagina, 3, 2);
    DBCkbStatus = ligado(MakeNamed<DBCheckBox>(dados, "DBCkbStatus"), "Status");
    DBCkbStatus->setText(QStringLiteral("Desativado"));
    DBCkbStatus->SetReversed(true);
    g->addWidget(DBCkbStatus, 3, 3);
    g->addWidget(MakeLabel(dados, "LbTexto", QStringLiteral("Texto do Tópico")), 4, 0);
    BtnEditor = MakeButton(dados, "BtnEditor", QStringLiteral("Editor de Texto"));
    g->addWidget(BtnEditor, 4, 3);
    RichTexto = MakeNamed<RichEditTexto>(dados, "RichTexto");
    g->addWidget(RichTexto, 5, 0, 1, 4);
    g->setRowStretch(5, 1);
    g->setColumnStretch(2, 1);
    ConnectGuarded(BtnEditor, &QPushButton::clicked, this, [this] { BtnEditorClick(); });
    ConnectGuarded(RichTexto, &QTextEdit::textChanged, this, [this] {
        if (RichTexto->hasFocus() && RichTexto->document()->isModified() && !Topicos()->IsEditing())
            Topicos()->Edit();
    });

    pMontaRodape(this, dados, 760);
}

ClientDataSet* TFrmCfg_TopicoDoc::Topicos() const
{
    return DsCfg_TopicoDoc->DataSet();
}

void TFrmCfg_TopicoDoc::FormShow()
{
    CursorEspera espera;
    ClientDataSet* t = Topicos();
    Field* titulo = t->FieldByName(QStringLiteral("Titulo"));
    titulo->SetRequired(true);
    titulo->SetDisplayLabel(QStringLiteral("Título"));
    Field* tipo = t->FieldByName(QStringLiteral("tpDocumento"));
    if (t->IsEditing()) {
        SetTag(this, 0);
        tipo->SetAsInteger(tipo->Tag());
        t->FieldByName(QStringLiteral("Posicao"))->SetAsInteger(0);
        t->FieldByName(QStringLiteral("Ordem"))->SetAsInteger(m_ordem);
        t->FieldByName(QStringLiteral("NovaPagina"))->SetAsInteger(0);
        t->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        SetCaption(windowTitle() + fSufixoNovoRegistro());
    } else {
        SetTag(this, 1);
        BtnOk->setFocus();
    }
    if (tipo->AsInteger() == 5 || tipo->AsInteger() == 6) {
        CmbPosicao->clear();
        CmbPosicao->addItems({QStringLiteral("Antes do Monitoramento da Exposição"),
                              QStringLiteral("Depois do Monitoramento da Exposição")});
        CmbPosicao->setCurrentIndex(t->FieldByName(QStringLiteral("Posicao"))->AsInteger());
    }
    pCampoParaRichEdit(t->FieldByName(QStringLiteral("Texto")), RichTexto);
    RichTexto->document()->setModified(false);
}

void TFrmCfg_TopicoDoc::BtnEditorClick()
{
    if (fEditaTexto(RichTexto, this) && !Topicos()->IsEditing())
        Topicos()->Edit();
}

void TFrmCfg_TopicoDoc::BtnOkClick()
{
    ClientDataSet* t = Topicos();
    if (t->IsEditing()) {
        pValidaCamposObrigatorios(t);
        pRichEditParaCampo(t->FieldByName(QStringLiteral("Texto")), RichTexto);
        if (Tag(this) == 0)
            t->FieldByName(QStringLiteral("ID_TopicoDoc"))
                ->SetAsInteger(fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_TopicoDoc")));
        t->Post();
    }
    if (t->ChangeCount() > 0)
        pAplicaJuntos({t});
    SetTag(this, 1);
    done(mrOk);
}

bool TFrmCfg_TopicoDoc::FormCloseQuery()
{
    ClientDataSet* t = Topicos();
    if (t->IsEditing() || t->ChangeCount() > 0)
        return fVerificaAlteracoes(t, false);
    return true;
}

void TFrmCfg_TopicoDoc::FormClose()
{
    ClientDataSet* t = Topicos();
    if (t->IsEditing())
        t->Cancel();
    t->CancelUpdates();
}

} // namespace vemo

#include "moc_UCadAreas_Atuacao.cpp"
