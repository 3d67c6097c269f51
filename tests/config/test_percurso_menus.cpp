// Every entry of the main window's module lists walked by a supervisor on a
// new database (only what the installation ships), with every subsystem's
// forms registered as the program registers them: the main grid searched
// after each grid entry, the record form each grid entry includes with, the
// window of each maintenance entry and every window those open on their own
// (a search asking for a client first included). Each window fits a
// 1366 x 768 screen with its taskbar, its title bar included, shows its
// buttons inside it, and no column a user can see is titled with a field's
// own name.

#include "PercursoTestSupport.h"

#include "app/RegistraForms.h"
#include "clinic/UAtend_Audio.h"
#include "config/UControle_Acesso.h"
#include "core/UManutencao.h"
#include "core/UFuncoesForm.h"
#include "core/UModulos.h"
#include "employees/UAfastamento.h"
#include "employees/UCadFunc_Admissoes.h"
#include "finance/UCta_Receber.h"
#include "finance/UCta_ReceberParc.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FormBase.h"
#include "riskmaps/UCadCli_MRLotacoes.h"
#include "riskmaps/UCadCli_MRPPRA.h"
#include "riskmaps/UCadCli_MRRiscos.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStackedWidget>
#include <QTreeView>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kSupervisor = 961207;

class PercursoMenus : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        pRegistraFormsPrograma();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        if (linhas(QStringLiteral("Pessoas"), QStringLiteral("ID_Pessoa = %1").arg(kSupervisor)) == 0)
            fCriaSupervisor(kSupervisor, QStringLiteral("Rita Menus"), QStringLiteral("rita"), QStringLiteral("R1ta"));
        // The program is not ended by what the windows do.
        m_termina = acoesAplicacao().Termina;
        acoesAplicacao().Termina = [] {};
    }

    void TearDown() override
    {
        acoesAplicacao().Termina = m_termina;
        CadastrosServidor::TearDown();
    }

    // The main window, the supervisor logged in.
    std::unique_ptr<TFrmPrincipal> fEntra()
    {
        RespostaLogin rita{QStringLiteral("rita"), QStringLiteral("R1ta")};
        return fIniciaPrograma(rita);
    }

private:
    decltype(acoesAplicacao().Termina) m_termina;
};

// A column title no user should read: a field's own name ("ID_Pessoa",
// "Dta_Cad", "procRealizado", "CodProduto": underscores, or words run
// together with a capital inside) or the bare number a header shows when
// nothing titled the column.
bool fTituloCru(const QString& sTitulo)
{
    static const QRegularExpression juntas(QStringLiteral("^[A-Za-z]*[a-z]{2}[A-Z][A-Za-z0-9]*$"));
    static const QRegularExpression numero(QStringLiteral("^\\d+$"));
    const QString t = sTitulo.trimmed();
    return t.contains(u'_') || juntas.match(t).hasMatch() || numero.match(t).hasMatch();
}

// Whether the user sees the widget inside its window, or sees it by choosing
// its tab: nothing above it is hidden but the pages a tab shows.
bool fNaTela(const QWidget* w, const QWidget* janela)
{
    for (const QWidget* p = w; p && p != janela; p = p->parentWidget()) {
        const auto* pilha = qobject_cast<const QStackedWidget*>(p->parentWidget());
        if (pilha) {
            if (const auto* abas = qobject_cast<const QTabWidget*>(pilha->parentWidget());
                abas && !abas->isTabVisible(abas->indexOf(const_cast<QWidget*>(p))))
                return false;
            continue; // a page of its stack: shown when chosen
        }
        if (p->isHidden())
            return false;
    }
    return true;
}

// The titles of the columns a user can see in the window's grids, lists and
// trees that look like a field's name.
void confereTitulos(const QWidget* janela, const QString& nome, QStringList& falhas)
{
    for (const QAbstractItemView* v : janela->findChildren<QAbstractItemView*>()) {
        QHeaderView* cabecalho = nullptr;
        if (const auto* tabela = qobject_cast<const QTableView*>(v))
            cabecalho = tabela->horizontalHeader();
        else if (const auto* arvore = qobject_cast<const QTreeView*>(v))
            cabecalho = arvore->header();
        if (!cabecalho || cabecalho->isHidden() || !v->model() || !fNaTela(v, janela))
            continue;
        for (int c = 0; c < v->model()->columnCount(); ++c) {
            if (cabecalho->isSectionHidden(c) || cabecalho->sectionSize(c) == 0)
                continue;
            const QString titulo = v->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            if (fTituloCru(titulo))
                falhas << QStringLiteral("%1: %2 column \"%3\"").arg(nome, v->objectName(), titulo);
        }
    }
}

// A window on a 1366x768 screen: within 700 pixels with its title bar, every
// button it shows inside it, and no column titled with a field's name.
void confereJanela(QWidget* janela, const QString& nome, QStringList& falhas)
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    for (const QString& f : fForaDaTela(janela))
        falhas << QStringLiteral("%1: %2").arg(nome, f);
    confereTitulos(janela, nome, falhas);
}

TEST(TituloCru, AFieldsNameOrABareNumberButNotAWordOrAnAcronym)
{
    for (const char* cru : {"ID_Pessoa", "Dta_Cad", "Vlr_Venda", "procRealizado", "codTUSS", "CodProduto", "Nome_Fantasia",
                            "1", "12"})
        EXPECT_TRUE(fTituloCru(QString::fromLatin1(cru))) << cru;
    for (const char* titulo : {"Nome", "CPF", "CNPJ/CPF", "Data Cadastro", "Código Exame", "Vlr. Venda", "eSocial", "UF",
                               "Nº", "PCMSO", "Tipo", "", "Dt. Nasc."})
        EXPECT_FALSE(fTituloCru(QString::fromUtf8(titulo))) << titulo;
}

TEST_F(PercursoMenus, EveryEntryOnANewDatabaseOpensWindowsThatFitTheScreenWithTitledColumns)
{
    // The portal's pages and the start page open no browser.
    UrlRecorder enderecos;
    auto frm = fEntra();
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kSupervisor);

    QStringList falhas;
    QSet<QString> vistas;
    std::function<int(QDialog*)> responde;
    // Each window once (its class), as it opens: checked, then cancelled;
    // a search asked before a window (a client, a doctor) is looked at and
    // cancelled as a new clinic with nothing to choose would.
    responde = [&](QDialog* d) {
        const QString classe = QString::fromLatin1(d->metaObject()->className()).section(u':', -1);
        if (!vistas.contains(classe)) {
            vistas.insert(classe);
            confereJanela(d, classe, falhas);
        }
        if (auto* pre = dynamic_cast<TFrmCadValidaNovo*>(d)) {
            const auto botoes = pre->GboxTipoPessoa->findChildren<QRadioButton*>();
            const bool cnpj = botoes.size() > 1 && botoes[1]->isChecked();
            const int r = fPreCadastro(cnpj ? QStringLiteral("11222333000181") : QStringLiteral("52998224725"))(pre);
            if (pre->isVisible())
                pre->BtnCancelar->click();
            return r == int(mrOk) ? r : int(mrCancel);
        }
        // What the window shows on its own, beside it.
        for (QWidget* outra : QApplication::topLevelWidgets()) {
            if (outra == d || outra == frm.get() || !outra->isVisible() || qobject_cast<QDialog*>(outra) == nullptr)
                continue;
            const QString nome = QString::fromLatin1(outra->metaObject()->className()).section(u':', -1);
            if (!vistas.contains(nome)) {
                vistas.insert(nome);
                confereJanela(outra, nome, falhas);
            }
        }
        if (auto* cancela = d->findChild<QPushButton*>(QStringLiteral("BtnCancelar"))) {
            log.answer(mbYes);
            cancela->click();
        }
        return int(mrCancel);
    };
    ModalScope modal([&](QDialog* d) { return responde(d); });
    int grades = 0;
    for (const EntradaModulo& e : fEntradasModulos()) {
        if (e.tipo == TipoEntrada::Pacote)
            continue; // a package of its own, loaded at run time
        const QString legenda = QString::fromUtf8(e.legenda);
        SCOPED_TRACE(legenda.toStdString());
        QListWidget* lista = frm->findChild<QListWidget*>(QString::fromLatin1(e.lista));
        ASSERT_NE(lista, nullptr);
        fEscolheEntrada(*frm, lista, legenda);
        if (e.tipo == TipoEntrada::Grade) {
            // A search as a user starts one: its columns show even when the
            // new database has no row of the module.
            frm->EdTextoPesquisa->setText(QStringLiteral("a"));
            Guard([&] { frm->BtnPesquisaClick(); });
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            if (frm->DBGridPrincipal->model() && frm->DBGridPrincipal->model()->columnCount() > 0)
                ++grades;
            confereTitulos(frm->DBGridPrincipal->parentWidget(), QStringLiteral("grade ") + legenda, falhas);
            if (frm->BtnIncluir->isEnabled())
                Guard([&] { frm->BtnIncluirClick(frm->BtnIncluir); });
        }
        // A window left open on its own (not modal) is checked and closed.
        for (QWidget* outra : QApplication::topLevelWidgets()) {
            if (outra == frm.get() || !outra->isVisible() || !outra->isWindow() || qobject_cast<QMenu*>(outra))
                continue;
            const QString nome = QString::fromLatin1(outra->metaObject()->className()).section(u':', -1);
            if (!vistas.contains(nome)) {
                vistas.insert(nome);
                confereJanela(outra, nome, falhas);
            }
            outra->close();
        }
    }
    EXPECT_GE(grades, 20);
    EXPECT_GE(vistas.size(), 40) << QStringList(vistas.values()).join(u' ').toStdString();
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    // No entry met a window the installation lacks.
    for (const QString& texto : log.texts())
        EXPECT_FALSE(texto.contains(QStringLiteral("não faz parte desta instalação"))) << texto.toStdString();
}

// The main window as the program shows it, maximized on a 1366x768 screen:
// what it needs at least fits above the taskbar; shown normal, the size it
// gives itself fits as well.
TEST_F(PercursoMenus, TheMainWindowFitsTheScreenMaximizedAndShownNormal)
{
    {
        TFrmPrincipal normal;
        EXPECT_TRUE(fForaDaTela(&normal).isEmpty())
            << fForaDaTela(&normal).join(QStringLiteral("; ")).toStdString();
    }
    UrlRecorder enderecos;
    auto frm = fEntra();
    frm->showMaximized();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(frm->isMaximized());
    const QSize precisa = frm->minimumSizeHint();
    EXPECT_LE(precisa.width(), kLarguraTela);
    EXPECT_LE(precisa.height(), kAlturaSobBarra);
    EXPECT_TRUE(fForaDaTela(frm.get()).isEmpty()) << fForaDaTela(frm.get()).join(QStringLiteral("; ")).toStdString();
}

// The windows the program makes by class name, from the module table and
// from the forms that open another subsystem's window, are all registered
// when the program starts: none of them tells a user it is missing.
TEST(ProgramaRegistraTelas, EveryWindowMadeByItsClassNameIsRegisteredAtTheStart)
{
    pRegistraFormsPrograma();
    int modulos = 0;
    for (const Modulo& m : fModulos()) {
        if (!m.classe)
            continue;
        ++modulos;
        EXPECT_TRUE(ClassRegistered(QString::fromLatin1(m.classe))) << m.id << " " << m.classe;
    }
    EXPECT_GE(modulos, 40);
    for (const char* classe :
         {"TFrmeSocial_Eventos", "TFrmeSocial_Painel", "TFrmCadCli_MRNovo", "TFrmCadCli_MapRiscos",
          "TFrmPesquisaFuncionario", "TFrmSelec_Funcionarios", "TFrmCadFunc_Desligamento", "TFrmCadIncluirRiscos",
          "TFrmPront_Anexo", "TFrmAgendamento_Det", "TFrmAgendamento_Rem", "TFrmNovoAtend_Recepcao", "TFrmPedidos",
          "TFrmOS", "TFrmCadProdutos", "TFrmCadPacotes"})
        EXPECT_TRUE(ClassRegistered(QString::fromLatin1(classe))) << classe;
}

} // namespace

namespace {

// The height a window takes on the screen: its own, or what it needs at
// least when that is more.
int fAltura(QWidget* janela)
{
    if (QLayout* l = janela->layout())
        l->activate();
    return qMax(janela->height(), janela->minimumSizeHint().height());
}

template <class W>
QWidget* fNova()
{
    return new W;
}

// The windows the windows make themselves (an attendance's exams, a risk
// map's parts, an admission, an account's instalment), beside those the
// program makes by class name.
using Faz = QWidget* (*)();
const std::vector<std::pair<const char*, Faz>>& fJanelasFeitasPorOutras()
{
    static const std::vector<std::pair<const char*, Faz>> janelas{
        {"TFrmAtend_Audio", &fNova<TFrmAtend_Audio>},
        {"TFrmCadCli_MRRiscos", &fNova<TFrmCadCli_MRRiscos>},
        {"TFrmCadCli_MRPPRA", &fNova<TFrmCadCli_MRPPRA>},
        {"TFrmCadCli_MRLotacoes", &fNova<TFrmCadCli_MRLotacoes>},
        {"TFrmCadFunc_Admissoes", &fNova<TFrmCadFunc_Admissoes>},
        {"TFrmControle_Acesso", &fNova<TFrmControle_Acesso>},
        {"TFrmAfastamento", &fNova<TFrmAfastamento>},
        {"TFrmCta_Receber", &fNova<TFrmCta_Receber>},
        {"TFrmCta_ReceberParc", &fNova<TFrmCta_ReceberParc>},
        {"ReportPreview", &fNova<ReportPreview>}};
    return janelas;
}

// Every window the program makes by its class name and every window the
// windows make themselves, as they are made (their layout settled, before
// any data), each handed to confere with its name.
int pCadaJanelaFeita(const std::function<void(QWidget*, const QString&)>& confere)
{
    int feitas = 0;
    for (const QString& classe : RegisteredClasses()) {
        std::unique_ptr<FormBase> f;
        Guard([&] { f = CreateClass(classe); });
        if (!f)
            continue;
        ++feitas;
        confere(f.get(), classe);
    }
    for (const auto& [nome, faz] : fJanelasFeitasPorOutras()) {
        const std::unique_ptr<QWidget> janela(faz());
        ++feitas;
        confere(janela.get(), QString::fromLatin1(nome));
    }
    return feitas;
}

// Every window as it is made: within 700 pixels with the title bar.
TEST_F(PercursoMenus, EveryWindowAsItIsMadeFitsTheScreensHeight)
{
    UrlRecorder enderecos;
    auto frm = fEntra();
    QStringList falhas;
    const int feitas = pCadaJanelaFeita([&](QWidget* janela, const QString& nome) {
        if (const int altura = fAltura(janela); altura > kAlturaSobBarra)
            falhas << QStringLiteral("%1: %2").arg(nome).arg(altura);
    });
    EXPECT_GE(feitas, 70);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

// Every grid of every window where a user selects several rows (Ctrl or
// Shift with a click) knows the rows selected, so what deletes or takes
// them acts on each, not on the current row alone: shown a list of three,
// the first and the last selected, it gives those two.
TEST_F(PercursoMenus, EveryGridThatSelectsSeveralRowsGivesTheRowsSelected)
{
    UrlRecorder enderecos;
    auto frm = fEntra();
    QStringList falhas;
    int grades = 0;
    pCadaJanelaFeita([&](QWidget* janela, const QString& nome) {
        for (DBGrid* g : janela->findChildren<DBGrid*>()) {
            if (g->selectionMode() != QAbstractItemView::ExtendedSelection
                && g->selectionMode() != QAbstractItemView::MultiSelection)
                continue;
            ++grades;
            ClientDataSet lista;
            lista.AddField(QStringLiteral("Linha"), FieldType::Integer);
            lista.CreateDataSet();
            for (int l = 1; l <= 3; ++l)
                lista.AppendRecord({l});
            lista.First();
            DataSource* antes = g->dataSource();
            DataSource fonte(&lista);
            g->setDataSource(&fonte);
            g->ClearColumns(); // the columns of the list, not those the window fixed
            for (int l : {0, 2})
                g->selectionModel()->select(g->model()->index(l, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
            QList<int> dadas;
            for (const Bookmark b : fLinhasExcluidas(&lista, g)) {
                lista.GotoBookmark(b);
                dadas << lista.FieldByName(QStringLiteral("Linha"))->AsInteger();
            }
            if (dadas != QList<int>{1, 3})
                falhas << QStringLiteral("%1: %2").arg(nome, g->objectName());
            g->setDataSource(antes);
        }
    });
    EXPECT_GE(grades, 20);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

} // namespace
