/*
 * Builds and runs the dialog that edits one evaluation point on the row its opener left current.
 * The constructor ties the edits to fields of that row through DsLinha, so typing goes to the row
 * without copying back and forth; the consideration combo is unbound and is carried by hand.
 * pAbreSobre has to run before the window is shown, because FormShow uses the limit kind and the
 * unit to choose the combo's items, the title and whether the dose appears. The corrected level is
 * derived: pCorrige rewrites it while the row is being edited, and pValidaLinha calls it once
 * more.
 */
#include "UCadCli_MRPontosAvaliacao.h"

#include "UMRRiscosRegras.h"
#include "UMapaRiscosTabelas.h"

#include "core/UControlesCadastro.h"
#include "core/UUtilitarios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vemo {

using namespace riskmaps;

TFrmCadCli_MRPontosAvaliacao::TFrmCadCli_MRPontosAvaliacao(QWidget* parent)
    : TFrmLinhaCadastro("FrmCadCli_MRPontosAvaliacao", QStringLiteral("Elaboração do PPRA - Pontos de Avaliação"), parent)
{
    QWidget* d = PanelDados;
    QGridLayout* g = GradeDados;
    const auto rotulo = [&](const char* nome, const QString& texto, int linha, int coluna, int colunas = 1) {
        auto* l = MakeLabel(d, nome, texto);
        g->addWidget(l, linha, coluna, 1, colunas);
        return l;
    };
    // Builds an edit already bound to its field; the field name is looked up on DsLinha's row, so
    // it must match the column's name exactly.
    const auto edit = [&](const char* nome, const char* campo, int linha, int coluna, int colunas = 1) {
        auto* e = MakeNamed<DBEdit>(d, nome);
        e->setDataSource(DsLinha);
        e->setDataField(QString::fromLatin1(campo));
        g->addWidget(e, linha, coluna, 1, colunas);
        pLigaEnterProximo(e);
        return e;
    };
    LbModulo = rotulo("LbModulo", QStringLiteral("Avaliação Obtidos"), 0, 0, 8);
    QFont f = LbModulo->font();
    f.setBold(true);
    LbModulo->setFont(f);
    rotulo("LbID", QStringLiteral("ID"), 1, 0);
    rotulo("LbDescricao", QStringLiteral("Local Avaliado"), 1, 1, 7);
    DBEdID = edit("DBEdID", "ID_LocalAvaliado", 2, 0);
    DBEdID->setReadOnly(true);
    SetReadOnlyLook(DBEdID, true);
    DBEdID->setFocusPolicy(Qt::NoFocus);
    DBEdID->setMaximumWidth(80);
    DBEdDescricao = edit("DBEdDescricao", "Descricao", 2, 1, 7);

    rotulo("LbNivel_Obtido", QStringLiteral("Intensidade, Concentração ou Dose"), 3, 0, 2);
    rotulo("LbAtenuacao", QStringLiteral("Atenuação do EPI"), 3, 2);
    rotulo("LbCorrigido", QStringLiteral("Corrigido"), 3, 3);
    rotulo("LbExposicao_Diaria", QStringLiteral("Exposição Diária"), 3, 4);
    rotulo("LbLimite_Tolerancia", QStringLiteral("Limite Tolerância"), 3, 5);
    LbDose = rotulo("LbDose", QStringLiteral("Dose (%)"), 3, 6);
    LbConsideracao = rotulo("LbConsideracao", QStringLiteral("Consideração (Monitoramento)"), 3, 7);
    DBEdNivel_Obtido = edit("DBEdNivel_Obtido", "Nivel_Obtido", 4, 0, 2);
    DBEdAtenuacao = edit("DBEdAtenuacao", "Atenuacao", 4, 2);
    DBEdCorrigido = edit("DBEdCorrigido", "Corrigido", 4, 3);
    // Derived by pCorrige, so it takes neither typing nor focus; a value typed here would be
    // overwritten by the next recalculation.
    DBEdCorrigido->setReadOnly(true);
    SetReadOnlyLook(DBEdCorrigido, true);
    DBEdCorrigido->setFocusPolicy(Qt::NoFocus);
    DBEdExposicao_Diaria = edit("DBEdExposicao_Diaria", "Exposicao_Diaria", 4, 4);
    DBEdLimite_Tolerancia = edit("DBEdLimite_Tolerancia", "Limite_Tolerancia", 4, 5);
    DBEdDose = edit("DBEdDose", "Dose", 4, 6);
    for (DBEdit* e : {DBEdAtenuacao, DBEdCorrigido, DBEdExposicao_Diaria, DBEdLimite_Tolerancia, DBEdDose})
        e->setMaximumWidth(110);
    CmbConsideracao = MakeNamed<QComboBox>(d, "CmbConsideracao");
    pIgnoraDigitacao(CmbConsideracao);
    CmbConsideracao->setMinimumContentsLength(30);
    CmbConsideracao->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    g->addWidget(CmbConsideracao, 4, 7);
    g->setColumnStretch(7, 1);
    g->setRowStretch(5, 1);
    // The table has no audit columns.
    for (QWidget* w : std::initializer_list<QWidget*>{Painel.LbUsu_Cad, Painel.EdUsu_Cad, Painel.LbDta_Cad, Painel.EdDta_Cad})
        w->setVisible(false);

    for (DBEdit* e : {DBEdNivel_Obtido, DBEdAtenuacao})
        connect(e, &QLineEdit::editingFinished, this, [this] { Guard([this] { pCorrige(); }); });
    // Qt emits activated for a choice by the user, not for setCurrentIndex, so filling the combo
    // in FormShow does not put the row into edit.
    connect(CmbConsideracao, &QComboBox::activated, this, [this](int i) { Guard([this, i] { CmbConsideracaoChange(i); }); });
    resize(1080, 220);
}

void TFrmCadCli_MRPontosAvaliacao::pAbreSobre(int iTipo_Limite, const QVariant& vUnMed)
{
    m_tipoLimite = iTipo_Limite;
    m_unMed = vUnMed;
}

void TFrmCadCli_MRPontosAvaliacao::FormShow()
{
    ClientDataSet* l = Linha();
    // Remembered now because the Insert state ends once the row is posted; pValidaLinha uses it to
    // tell a new point from a changed one.
    m_novo = l->State() == DataSetState::Insert;
    if (l->IsEditing())
        SetCaption(windowTitle() + QStringLiteral(" - Incluindo novo registro"));
    CmbConsideracao->clear();
    CmbConsideracao->addItems(fItensConsideracao(m_tipoLimite));
    const QVariant c = l->FieldByName(QStringLiteral("Consideracao"))->Value();
    // The stored number is the item's position: 0 selects the first item, 2 the third, and null
    // leaves the combo with no selection. The items must therefore be loaded first.
    CmbConsideracao->setCurrentIndex(c.isNull() ? -1 : c.toInt());
    const CabecalhoPontos cab = fCabecalhoPontos(m_unMed);
    LbModulo->setText(cab.sTitulo);
    LbDose->setVisible(cab.bDose);
    DBEdDose->setVisible(cab.bDose);
    if (!l->IsEditing())
        Painel.Panel->setFocus();
}

// Works from the row's fields, not from the edits' text. Leaving an edit while the row is merely
// being viewed changes nothing, because the method returns unless the row is in edit or insert.
void TFrmCadCli_MRPontosAvaliacao::pCorrige()
{
    ClientDataSet* l = Linha();
    if (!l->IsEditing())
        return;
    l->FieldByName(QStringLiteral("Corrigido"))
        ->SetValue(fCorrigido(l->FieldByName(QStringLiteral("Nivel_Obtido"))->Value(),
                              l->FieldByName(QStringLiteral("Atenuacao"))->Value()));
}

void TFrmCadCli_MRPontosAvaliacao::CmbConsideracaoChange(int iItem)
{
    ClientDataSet* l = Linha();
    // The combo is not bound to the row, so the row is put into edit here before the item's
    // position is stored; the second item stores 1, which FormShow reads back as the same item.
    l->Edit();
    l->FieldByName(QStringLiteral("Consideracao"))->SetAsInteger(iItem);
}

void TFrmCadCli_MRPontosAvaliacao::pValidaLinha()
{
    // Posted with the corrected level of what it holds, whatever was left.
    pCorrige();
    // The place is kept for a new point alone; after a change to an existing one DescricaoGravada
    // stays empty, and the opener can tell the two apart.
    if (m_novo)
        m_descricaoGravada = Linha()->FieldByName(QStringLiteral("Descricao"))->AsString();
}

} // namespace vemo

#include "moc_UCadCli_MRPontosAvaliacao.cpp"
