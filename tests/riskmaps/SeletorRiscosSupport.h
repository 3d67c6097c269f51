#pragma once
// The risk picker answered as a user does: for each agent its group chosen,
// the agent found by its name and added ("Adicionar »").

#include "riskmaps/UCadIncluirRiscos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <gtest/gtest.h>

namespace vemo::test {

inline void pEscolheAgentes(TFrmCadIncluirRiscos* picker, const QString& grupo, const QStringList& agentes)
{
    auto* grupos = picker->findChild<DBLookupComboBox*>(QStringLiteral("DBLkpCmbRiscos"));
    auto* pesquisa = picker->findChild<QLineEdit*>(QStringLiteral("EdTextoPesquisa"));
    auto* adiciona = picker->findChild<QLabel*>(QStringLiteral("LbSel_Registro"));
    for (const QString& agente : agentes) {
        const int i = grupos->findText(grupo);
        EXPECT_GE(i, 0) << grupo.toStdString();
        grupos->showPopup();
        grupos->setCurrentIndex(i);
        Q_EMIT grupos->activated(i);
        grupos->hidePopup();
        pesquisa->setFocus();
        pesquisa->setText(agente);
        Q_EMIT adiciona->linkActivated(QStringLiteral("#"));
    }
    EXPECT_EQ(picker->CdsRis_Selecionados->RecordCount(), agentes.size());
}

} // namespace vemo::test
