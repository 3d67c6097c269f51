/*
 * Runs the FAQ page: a grid and a memo on one dataset, with buttons to add, edit and delete
 * questions. Showing the tab or pressing add or edit goes through pAbre, which opens the dataset
 * if it is closed. Editing happens in a modal form attached to the same dataset, so its changes
 * appear in the list directly. pHabBotoes then brings the buttons in line with the rows left.
 */
#include "UPaginaFAQ.h"

#include "UCadCtg_Produtos.h"

#include "core/UDM1.h"
#include "core/UFuncoesForm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace vemo {

// Being a child of Pagina, this object and its dataset are destroyed with the page.
PaginaFAQ::PaginaFAQ(QTabWidget* Paginas, QWidget* Pagina) : QObject(Pagina), m_pagina(Pagina)
{
    CdsFAQs = new ClientDataSet(this);
    CdsFAQs->setObjectName(QStringLiteral("CdsFAQs"));
    CdsFAQs->SetProviderName(QStringLiteral("DspFAQs"));
    CdsFAQs->SetRemoteServer(DM1->DMComercial);
    TFrmCadFAQs::pCamposFAQs(CdsFAQs);
    // The grid and the memo share this source, so the answer shown follows the row selected in the
    // grid.
    auto* fonte = new DataSource(CdsFAQs, this);

    auto* g = new QGridLayout(Pagina);
    DBGridFAQ = MakeNamed<DBGrid>(Pagina, "DBGridFAQ");
    DBGridFAQ->setDataSource(fonte);
    DBGridFAQ->SetReadOnly(true);
    DBGridFAQ->SetMultiSelect(true);
    DBGridFAQ->SetColumns({QStringLiteral("Pergunta")});
    DBGridFAQ->horizontalHeader()->setStretchLastSection(true);
    g->addWidget(DBGridFAQ, 0, 0, 1, 4);
    DBMemoResposta = MakeNamed<DBMemo>(Pagina, "DBMemoResposta");
    DBMemoResposta->setDataSource(fonte);
    DBMemoResposta->setDataField(QStringLiteral("Resposta"));
    DBMemoResposta->setReadOnly(true);
    g->addWidget(DBMemoResposta, 0, 4, 1, 1);
    BtnIncluirFAQ = MakeButton(Pagina, "BtnIncluirFAQ", QStringLiteral("&Incluir"));
    BtnEditarFAQ = MakeButton(Pagina, "BtnEditarFAQ", QStringLiteral("&Editar"));
    BtnExcluirFAQ = MakeButton(Pagina, "BtnExcluirFAQ", QStringLiteral("E&xcluir"));
    g->addWidget(BtnIncluirFAQ, 1, 1);
    g->addWidget(BtnEditarFAQ, 1, 2);
    g->addWidget(BtnExcluirFAQ, 1, 3);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(4, 1);
    g->setRowStretch(0, 1);

    connect(BtnIncluirFAQ, &QPushButton::clicked, this, [this] { Guard([this] { BtnIncluirClick(true); }); });
    connect(BtnEditarFAQ, &QPushButton::clicked, this, [this] { Guard([this] { BtnIncluirClick(false); }); });
    connect(BtnExcluirFAQ, &QPushButton::clicked, this, [this] { Guard([this] { BtnExcluirClick(); }); });
    connect(DBGridFAQ, &DBGrid::dblClicked, this, [this] {
        Guard([this] {
            if (CdsFAQs->Active() && !CdsFAQs->IsEmpty())
                BtnIncluirClick(false);
        });
    });
    connect(Paginas, &QTabWidget::currentChanged, this, [this, Paginas] {
        Guard([this, Paginas] {
            if (Paginas->currentWidget() == m_pagina)
                pAbre();
        });
    });
    // The dataset is still closed here, so edit and delete start disabled while add stays
    // available.
    pHabBotoes();
}

void PaginaFAQ::pAbre()
{
    if (!CdsFAQs->Active())
        CdsFAQs->Open();
    pHabBotoes();
}

void PaginaFAQ::pHabBotoes()
{
    const bool linhas = CdsFAQs->Active() && !CdsFAQs->IsEmpty();
    BtnEditarFAQ->setEnabled(linhas);
    BtnExcluirFAQ->setEnabled(linhas);
}

void PaginaFAQ::BtnIncluirClick(bool bIncluir)
{
    // Append needs an open dataset, so the list is opened before anything else.
    pAbre();
    // Runs on every way out, including an exception from Append or the form, so the buttons match
    // the rows that remain.
    const QScopeGuard habilita([this] { pHabBotoes(); });
    if (bIncluir)
        CdsFAQs->Append();
    TFrmCadFAQs form(m_pagina->window());
    form.DsLinha->SetDataSet(CdsFAQs);
    ShowModal(&form);
}

// Deletes the rows selected in the grid. The guard updates the buttons even if the deletion
// raises, as when the last question is gone.
void PaginaFAQ::BtnExcluirClick()
{
    const QScopeGuard habilita([this] { pHabBotoes(); });
    pExcluiSelecionados(CdsFAQs, DBGridFAQ, true);
}

// Once closed, the list is opened again by the next pAbre.
void PaginaFAQ::pFecha()
{
    CdsFAQs->Close();
}

} // namespace vemo

#include "moc_UPaginaFAQ.cpp"
