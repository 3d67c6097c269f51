#pragma once
// The server side of the risk catalogue (TDMRiscos: risk groups, agents and
// each agent's lists) and of the products of the catalogues (TDMProdutos:
// exams and vaccines with their texts, company values and prices, vaccine
// makers and campaigns).

namespace vemo::server {

class Registry;

void registerRiscos(Registry& registry);

} // namespace vemo::server
