#include "UControle_Acesso.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UModulos.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UPrincipal.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vemo {

using config::CaixaAcesso;
using config::LinhaAcesso;

namespace {

const QString kPerguntaSair = QStringLiteral(
    "Exitem informações sendo inseridas ou alteradas. Portanto, se você sair da tela sem pressionar \"Confirmar\", os "
    "dados digitados nesta tela serão perdidos. Deseja realmente sair?");

struct Coluna {
    const char* prefixo;
    CaixaAcesso caixa;
    const char* texto;
};
const Coluna kColunas[] = {
    {"CkbC", CaixaAcesso::Consultar, "Consultar"}, {"CkbA", CaixaAcesso::Alterar, "Alterar"},
    {"CkbI", CaixaAcesso::Incluir, "Incluir"},     {"CkbE", CaixaAcesso::Excluir, "Excluir"},
    {"CkbH", CaixaAcesso::Habilitar, "Habilitar"},
};

qint16 modo(bool perfil)
{
    return perfil ? 1 : 0;
}

// The ids of the rows of a dataset's column, joined by ";".
QStringList valores(ClientDataSet* Cds, const QString& sCampo)
{
    QStringList r;
    if (!Cds->Active() || !Cds->FindField(sCampo))
        return r;
    Cds->DisableControls();
    const auto reativa = qScopeGuard([Cds] { Cds->EnableControls(); });
    const Bookmark atual = Cds->GetBookmark();
    for (Cds->First(); !Cds->Eof(); Cds->Next())
        r << Cds->FieldByName(sCampo)->AsString();
    if (Cds->BookmarkValid(atual))
        Cds->GotoBookmark(atual);
    return r;
}

// The captions of the main window's entries a row grants, where they are
// not the row's own name: the row keeps its name and shows beside it the
// window it opens.
QString fTelasDoDireito(const LinhaAcesso& l)
{
    QStringList telas;
    for (const EntradaModulo& e : fEntradasModulos()) {
        if (e.menu != l.menu || e.direito != l.modulo || e.recurso != l.recurso)
            continue;
        const QString tela = QString::fromUtf8(e.legenda);
        if (tela.compare(l.descricao.trimmed(), Qt::CaseInsensitive) != 0 && !telas.contains(tela))
            telas << tela;
    }
    return telas.join(QStringLiteral(", "));
}

} // namespace

bool fSupervisorLogado()
{
    const Field* f = DM1->CdsUsuConn->Active() ? DM1->CdsUsuConn->FindField(QStringLiteral("Tipo_Usuario")) : nullptr;
    return f && f->AsInteger() == 1;
}

int AbreControleAcesso(QWidget* parent, int id, bool perfil)
{
    QString titulo;
    if (perfil) {
        titulo = fRetornaCampo(QStringLiteral("SELECT Descricao FROM Vemo_Perfis WHERE ID_Perfil = %1").arg(id),
                               QStringLiteral("Descricao"));
    } else {
        const QString nome =
            fRetornaCampo(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = %1").arg(id), QStringLiteral("Nome"));
        const QString login = fRetornaCampo(
            QStringLiteral("SELECT Usuario FROM Usu_Cfg WHERE ID_Usuario = %1").arg(id), QStringLiteral("Usuario"));
        titulo = nome + QStringLiteral(" (") + login.trimmed() + u')';
    }
    TFrmControle_Acesso frm(parent);
    frm.SetSujeito(id, perfil, titulo);
    return ShowModal(&frm);
}

TFrmControle_Acesso::TFrmControle_Acesso(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmControle_Acesso"));
    SetCaption(QStringLiteral("Controle de Acesso de Usuários"));
    LbPerfil = MakeLabel(this, "LbPerfil", QString());
    QFont negrito = LbPerfil->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    LbPerfil->setFont(negrito);

    PageControl = MakeNamed<QTabWidget>(this, "PageControl");
    TabAcesso = MakeNamed<QWidget>(PageControl, "TabAcesso");
    TabMembros = MakeNamed<QWidget>(PageControl, "TabMembros");
    PageControl->addTab(TabAcesso, QStringLiteral("Controle de Acesso"));
    PageControl->addTab(TabMembros, QStringLiteral("Perfis de usuários"));

    // The rights: the column headings and the panels. Every column of boxes
    // has one width, wide enough for its heading and its box's caption, in
    // the headings and in every panel, so that each heading stands over its
    // boxes; the row captions take what is left.
    ScrollAcesso = MakeNamed<QScrollArea>(TabAcesso, "ScrollAcesso");
    ScrollAcesso->setWidgetResizable(true);
    ScrollAcesso->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollAcesso->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_paineis = MakeNamed<QWidget>(ScrollAcesso, "PanelGrupos");
    ScrollAcesso->setWidget(m_paineis);
    const QStringList titulos = {QStringLiteral("Completo"), QStringLiteral("Nenhum"),   QStringLiteral("Consultar"),
                                 QStringLiteral("Alterar"),  QStringLiteral("Incluir"),  QStringLiteral("Excluir"),
                                 QStringLiteral("Habilitar")};
    {
        QPushButton botao(QStringLiteral("Completo"));
        const int largBotao = qMax(botao.sizeHint().width(), QPushButton(QStringLiteral("Nenhum")).sizeHint().width());
        m_larguras = {largBotao, largBotao};
        for (const Coluna& c : kColunas)
            m_larguras << QCheckBox(QString::fromLatin1(c.texto)).sizeHint().width() + 8;
    }
    auto* topo = new QGridLayout;
    // The panels' rows start after the group's margin and the scroll
    // area's frame; the headings end where the scroll bar begins.
    const int moldura = ScrollAcesso->frameWidth();
    topo->setContentsMargins(moldura, 0, moldura + ScrollAcesso->verticalScrollBar()->sizeHint().width(), 0);
    topo->addWidget(new QLabel(QStringLiteral("Menu  /  Modulo / Recurso do Software"), TabAcesso), 0, 0);
    for (int c = 0; c < titulos.size(); ++c) {
        auto* titulo = new QLabel(titulos[c], TabAcesso);
        titulo->setObjectName(QStringLiteral("LbTitulo") + titulos[c]);
        titulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        titulo->setFixedWidth(m_larguras[c]);
        m_titulos << titulo;
        topo->addWidget(titulo, 0, 1 + c, Qt::AlignLeft);
    }
    pColunasFixas(topo);
    auto* acesso = new QVBoxLayout(TabAcesso);
    acesso->addLayout(topo);
    acesso->addWidget(ScrollAcesso, 1);

    // The memberships.
    CdsMembros = new ClientDataSet(this);
    CdsMembros->setObjectName(QStringLiteral("CdsMembros"));
    DsMembros = new DataSource(CdsMembros, this);
    DBGridMembros = MakeNamed<DBGrid>(TabMembros, "DBGridMembros");
    DBGridMembros->setDataSource(DsMembros);
    DBGridMembros->SetMultiSelect(true);
    DBGridMembros->horizontalHeader()->setStretchLastSection(true);
    pCtrlASelecionaTodos(DBGridMembros);
    BtnIncluir = MakeButton(TabMembros, "BtnIncluir", QStringLiteral("&Incluir"));
    BtnExcluir = MakeButton(TabMembros, "BtnExcluir", QStringLiteral("&Excluir"));
    auto* botoesMembros = new QHBoxLayout;
    botoesMembros->addStretch(1);
    botoesMembros->addWidget(BtnIncluir);
    botoesMembros->addWidget(BtnExcluir);
    auto* membros = new QVBoxLayout(TabMembros);
    membros->addWidget(DBGridMembros, 1);
    membros->addLayout(botoesMembros);

    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbPerfil);
    layout->addWidget(PageControl, 1);
    layout->addLayout(botoes);

    for (QPushButton* b : {BtnOk, BtnCancelar})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { BtnOkClick(b); });
    ConnectGuarded(BtnIncluir, &QPushButton::clicked, this, [this] { BtnIncluirClick(); });
    ConnectGuarded(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    ConnectGuarded(PageControl, &QTabWidget::currentChanged, this, [this](int i) {
        if (PageControl->widget(i) == TabMembros && !m_membrosAbertos)
            pCarregaMembros();
    });
    // Every column at once, within a 1366x768 screen and its task bar.
    resize(1160, kMaxFormHeight);
}

void TFrmControle_Acesso::pColunasFixas(QGridLayout* Grade) const
{
    // The gap between columns is part of each column's width: a grid puts
    // no spacing beside a column without controls (a group without enable
    // boxes), which would shift its columns off their headings.
    constexpr int kIntervalo = 6;
    Grade->setHorizontalSpacing(0);
    Grade->setColumnStretch(0, 1);
    for (int c = 0; c < m_larguras.size(); ++c) {
        Grade->setColumnMinimumWidth(1 + c, m_larguras[c] + kIntervalo);
        Grade->setColumnStretch(1 + c, 0);
    }
}

void TFrmControle_Acesso::SetSujeito(int iID, bool bPerfil, const QString& sTitulo)
{
    m_id = iID;
    m_perfil = bPerfil;
    LbPerfil->setText(sTitulo);
    SetTag(LbPerfil, bPerfil ? 1 : 0);
    if (bPerfil) {
        SetCaption(QStringLiteral("Controle de Acesso de Perfis de Usuários"));
        PageControl->setTabText(PageControl->indexOf(TabMembros), QStringLiteral("Lista de Usuários"));
    }
}

QWidget* TFrmControle_Acesso::Controle(const QString& sNome) const
{
    return m_controles.value(sNome);
}

QWidget* TFrmControle_Acesso::Painel(int iMenu) const
{
    return m_corpos.value(iMenu);
}

QToolButton* TFrmControle_Acesso::Expansor(int iMenu) const
{
    return m_expansores.value(iMenu);
}

void TFrmControle_Acesso::FormShow()
{
    CursorEspera espera;
    pCarrega();
    // Who may change the rights: a supervisor, or the edit right of the users
    // or profiles module (the server checks it again).
    const bool editavel =
        fSupervisorLogado() || fPermissao(30, m_perfil ? 202 : 201, 0, nivModulo, opAlterar, false, false);
    m_modelo.SetEditavel(editavel);
    // Memberships are a supervisor's, as on the profiles form (the server
    // checks it again).
    BtnIncluir->setEnabled(fSupervisorLogado());
    BtnExcluir->setEnabled(false);
    pAtualiza();
}

void TFrmControle_Acesso::pCarrega()
{
    TDMUsuariosClient proxy(DM1->SQLConn);
    m_modelo.Carrega(proxy.fDireitos_Acesso(modo(m_perfil), m_id).decode());
    pMontaPaineis();
}

void TFrmControle_Acesso::pMontaPaineis()
{
    auto* grupos = new QVBoxLayout(m_paineis);
    grupos->setContentsMargins(0, 0, 0, 0);
    grupos->setSpacing(2);
    const QList<LinhaAcesso>& linhas = m_modelo.Linhas();
    QGridLayout* grade = nullptr;
    int linhaGrade = 0;
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaAcesso& l = linhas[i];
        if (l.ehMenu()) {
            // The group's heading: the expander and the group's box; the body
            // starts collapsed.
            auto* cab = new QWidget(m_paineis);
            auto* h = new QHBoxLayout(cab);
            h->setContentsMargins(0, 0, 0, 0);
            auto* exp = new QToolButton(cab);
            exp->setObjectName(QStringLiteral("BtnExpande%1").arg(l.menu));
            exp->setArrowType(Qt::RightArrow);
            exp->setCheckable(true);
            auto* caixa = new QCheckBox(l.descricao, cab);
            caixa->setObjectName(QStringLiteral("CkbM%1").arg(l.menu));
            QFont f = caixa->font();
            f.setBold(true);
            caixa->setFont(f);
            h->addWidget(exp);
            h->addWidget(caixa, 1);
            auto* corpo = new QWidget(m_paineis);
            corpo->setObjectName(QStringLiteral("PanelMenu%1").arg(l.menu));
            corpo->setVisible(false);
            grade = new QGridLayout(corpo);
            grade->setContentsMargins(24, 0, 0, 6);
            pColunasFixas(grade);
            linhaGrade = 0;
            grupos->addWidget(cab);
            grupos->addWidget(corpo);
            m_controles.insert(caixa->objectName(), caixa);
            m_corpos.insert(l.menu, corpo);
            m_expansores.insert(l.menu, exp);
            const int menu = l.menu;
            connect(exp, &QToolButton::toggled, corpo, [exp, corpo](bool aberto) {
                corpo->setVisible(aberto);
                exp->setArrowType(aberto ? Qt::DownArrow : Qt::RightArrow);
            });
            ConnectGuarded(caixa, &QCheckBox::clicked, this, [this, menu](bool marcado) {
                m_modelo.MarcaMenu(menu, marcado);
                pAtualiza();
            });
            continue;
        }
        if (!grade)
            continue;
        QWidget* corpo = grade->parentWidget();
        const QString chave = l.chave();
        auto* rotulo = new QLabel(l.ehRecurso() ? QStringLiteral("      ") + l.descricao : l.descricao, corpo);
        rotulo->setObjectName(QStringLiteral("LbM") + chave);
        SetHint(rotulo, QStringLiteral("%1;%2;").arg(l.menu).arg(l.modulo)
                            + (l.ehRecurso() ? QStringLiteral("%1;").arg(l.recurso) : QString()));
        SetTag(rotulo, l.ehRecurso() ? 1 : 0);
        const QString telas = l.ehRecurso() ? QString() : fTelasDoDireito(l);
        if (telas.isEmpty()) {
            grade->addWidget(rotulo, linhaGrade, 0);
        } else {
            auto* celula = new QWidget(corpo);
            auto* h = new QHBoxLayout(celula);
            h->setContentsMargins(0, 0, 0, 0);
            auto* tela = new QLabel(QStringLiteral("(tela \"%1\")").arg(telas), celula);
            tela->setObjectName(QStringLiteral("LbTela") + chave);
            tela->setStyleSheet(QStringLiteral("color: gray;"));
            rotulo->setParent(celula);
            h->addWidget(rotulo);
            h->addWidget(tela);
            h->addStretch(1);
            grade->addWidget(celula, linhaGrade, 0);
        }
        if (!l.habilita) {
            auto* completo = new QPushButton(QStringLiteral("Completo"), corpo);
            auto* nenhum = new QPushButton(QStringLiteral("Nenhum"), corpo);
            completo->setObjectName(QStringLiteral("BtnT") + chave);
            nenhum->setObjectName(QStringLiteral("BtnN") + chave);
            SetTag(completo, l.recursos);
            SetTag(nenhum, l.recursos);
            completo->setFixedWidth(m_larguras[0]);
            nenhum->setFixedWidth(m_larguras[1]);
            grade->addWidget(completo, linhaGrade, 1, Qt::AlignLeft);
            grade->addWidget(nenhum, linhaGrade, 2, Qt::AlignLeft);
            m_controles.insert(completo->objectName(), completo);
            m_controles.insert(nenhum->objectName(), nenhum);
            ConnectGuarded(completo, &QPushButton::clicked, this, [this, i] {
                m_modelo.Completo(i);
                pAtualiza();
            });
            ConnectGuarded(nenhum, &QPushButton::clicked, this, [this, i] {
                m_modelo.Nenhum(i);
                pAtualiza();
            });
        }
        for (int c = 0; c < 5; ++c) {
            const Coluna& col = kColunas[c];
            if ((col.caixa == CaixaAcesso::Habilitar) != l.habilita)
                continue;
            auto* caixa = new QCheckBox(QString::fromLatin1(col.texto), corpo);
            caixa->setObjectName(QString::fromLatin1(col.prefixo) + chave);
            caixa->setFixedWidth(m_larguras[2 + c]);
            if (col.caixa == CaixaAcesso::Habilitar)
                SetTag(caixa, l.recursos);
            grade->addWidget(caixa, linhaGrade, 3 + c, Qt::AlignLeft);
            m_controles.insert(caixa->objectName(), caixa);
            const CaixaAcesso tipo = col.caixa;
            ConnectGuarded(caixa, &QCheckBox::clicked, this, [this, i, tipo](bool marcado) {
                m_modelo.Marca(i, tipo, marcado);
                pAtualiza();
            });
        }
        ++linhaGrade;
    }
    grupos->addStretch(1);
}

void TFrmControle_Acesso::pAtualiza()
{
    const QList<LinhaAcesso>& linhas = m_modelo.Linhas();
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaAcesso& l = linhas[i];
        if (l.ehMenu()) {
            if (auto* caixa = static_cast<QCheckBox*>(Controle(QStringLiteral("CkbM%1").arg(l.menu)))) {
                const QSignalBlocker bloqueio(caixa);
                const config::EstadoCaixa e = m_modelo.Menu(l.menu);
                caixa->setChecked(e.marcado);
                caixa->setEnabled(e.habilitado);
            }
            continue;
        }
        const QString chave = l.chave();
        for (const Coluna& col : kColunas) {
            auto* caixa = static_cast<QCheckBox*>(Controle(QString::fromLatin1(col.prefixo) + chave));
            if (!caixa)
                continue;
            const QSignalBlocker bloqueio(caixa);
            const config::EstadoCaixa e = m_modelo.Estado(i, col.caixa);
            caixa->setChecked(e.marcado);
            caixa->setEnabled(e.habilitado);
        }
        for (const char* prefixo : {"BtnT", "BtnN"})
            if (QWidget* b = Controle(QString::fromLatin1(prefixo) + chave))
                b->setEnabled(m_modelo.BotoesHabilitados(i));
    }
}

void TFrmControle_Acesso::BtnOkClick(QPushButton* Sender)
{
    if (Sender == BtnCancelar) {
        done(mrCancel);
        return;
    }
    const QString alteracoes = m_modelo.Alteracoes();
    if (!alteracoes.isEmpty()) {
        TDMUsuariosClient proxy(DM1->SQLConn);
        proxy.fGrava_Direitos(modo(m_perfil), m_id, alteracoes);
        m_modelo.Gravado();
    }
    // The next rights check reads the rights again.
    for (ClientDataSet* cache : {DM1->CdsUsu_Menus, DM1->CdsUsu_Modulos, DM1->CdsUsu_Recursos})
        cache->SetTag(0);
    done(mrOk);
}

void TFrmControle_Acesso::done(int result)
{
    m_fecha = result;
    FormBase::done(result);
}

bool TFrmControle_Acesso::FormCloseQuery()
{
    if (m_fecha == mrOk)
        return true;
    // One question per level with unsaved changes; the last answer decides.
    bool sai = true;
    for (int nivel = 1; nivel <= 3; ++nivel)
        if (m_modelo.Alterado(nivel))
            sai = Confirma(kPerguntaSair);
    return sai;
}

void TFrmControle_Acesso::pCarregaMembros()
{
    pCarregaMembrosAcesso(CdsMembros, DBGridMembros, m_id, m_perfil);
    m_membrosAbertos = true;
    pHabExcluir();
}

void TFrmControle_Acesso::pHabExcluir()
{
    BtnExcluir->setEnabled(BtnIncluir->isEnabled() && CdsMembros->Active() && !CdsMembros->IsEmpty());
}

void TFrmControle_Acesso::BtnIncluirClick()
{
    const auto depois = qScopeGuard([this] { pHabExcluir(); });
    pIncluiMembrosAcesso(CdsMembros, DBGridMembros, m_id, m_perfil);
}

void TFrmControle_Acesso::BtnExcluirClick()
{
    const auto depois = qScopeGuard([this] { pHabExcluir(); });
    pExcluiMembrosAcesso(CdsMembros, DBGridMembros, m_id, m_perfil);
}

void pCarregaMembrosAcesso(ClientDataSet* Cds, DBGrid* Grid, int iID, bool bPerfil)
{
    TDMUsuariosClient proxy(DM1->SQLConn);
    Cds->Close();
    Cds->ClearFields();
    Cds->FieldDefs().clear();
    Cds->SetData(proxy.fMembros(modo(bPerfil), iID).decode());
    const QString nome = bPerfil ? QStringLiteral("Nome_Usuario") : QStringLiteral("Dsc_Perfil");
    const QString id = bPerfil ? QStringLiteral("ID_Usuario") : QStringLiteral("ID_Perfil");
    Cds->FieldByName(nome)->SetDisplayLabel(bPerfil ? QStringLiteral("Nome") : QStringLiteral("Descrição"));
    Cds->FieldByName(id)->SetDisplayLabel(QStringLiteral("ID"));
    Grid->SetColumns({nome, id});
}

namespace {

QString campoMembro(bool bPerfil)
{
    return bPerfil ? QStringLiteral("ID_Usuario") : QStringLiteral("ID_Perfil");
}

void gravaMembros(int iID, bool bPerfil, const QStringList& inclui, const QStringList& exclui)
{
    TDMUsuariosClient proxy(DM1->SQLConn);
    proxy.fGrava_Membros(modo(bPerfil), iID, inclui.join(u';'), exclui.join(u';'));
}

} // namespace

void pIncluiMembrosAcesso(ClientDataSet* Cds, DBGrid* Grid, int iID, bool bPerfil)
{
    // A user's profiles are picked among the profiles, a profile's users
    // among the users.
    const qint16 moduloBusca = bPerfil ? 201 : 202;
    const Modulo* m = fModulo(moduloBusca);
    ClientDataSet* busca = m ? m->dataSet(*DM1) : nullptr;
    if (!busca)
        return;
    const auto depois = qScopeGuard([busca] {
        pFechaCDSTmp(DM1->CdsTmp);
        busca->Close();
    });
    const int r = bPerfil ? fPesquisar(201, busca, {}, QStringLiteral("Nome"),
                                       QStringLiteral("Usuários"), 0, 1, 0)
                          : fPesquisar(202, busca, {}, QStringLiteral("Descrição"),
                                       QStringLiteral("Perfis de Usuários"), 0, 1, 0);
    if (r != mrOk)
        return;
    const QStringList atuais = valores(Cds, campoMembro(bPerfil));
    QStringList novos;
    for (const QString& id : valores(DM1->CdsTmp, bPerfil ? QStringLiteral("ID_Pessoa") : QStringLiteral("ID_Perfil")))
        if (!atuais.contains(id) && !novos.contains(id))
            novos << id;
    if (!novos.isEmpty())
        gravaMembros(iID, bPerfil, novos, {});
    pCarregaMembrosAcesso(Cds, Grid, iID, bPerfil);
}

void pExcluiMembrosAcesso(ClientDataSet* Cds, DBGrid* Grid, int iID, bool bPerfil)
{
    const QStringList antes = valores(Cds, campoMembro(bPerfil));
    pExcluiSelecionados(Cds, Grid, false);
    const QStringList depois = valores(Cds, campoMembro(bPerfil));
    QStringList saem;
    for (const QString& id : antes)
        if (!depois.contains(id))
            saem << id;
    if (!saem.isEmpty())
        gravaMembros(iID, bPerfil, {}, saem);
    pCarregaMembrosAcesso(Cds, Grid, iID, bPerfil);
}

} // namespace vemo

#include "moc_UControle_Acesso.cpp"
